model('m')
input('r', 'control'
