model('loop');
input('r', 'control');
junction('S', 'e', '+r +y');
block('G', 'y', 'e', 'Zeros','[]', 'Poles','[]', 'Gain','[0]');
output('y', 'coordinate');
