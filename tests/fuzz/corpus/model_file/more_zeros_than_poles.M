model('m');
input('r', 'control');
block('G', 'y', 'r', 'Zeros','[-1 -2]', 'Poles','[-3]', 'Gain','[1]');
output('y', 'coordinate');
