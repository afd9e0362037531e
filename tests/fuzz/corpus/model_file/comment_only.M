% nothing

   % more
