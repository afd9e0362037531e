model('loop');
input('r', 'control');
junction('S', 'e', '+r +y');
block('G', 'y', 'e', 'Zeros','[]', 'Poles','[]', 'Gain','[1]');
output('y', 'coordinate');
