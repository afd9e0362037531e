model('m');
output('q', 'coordinate');
