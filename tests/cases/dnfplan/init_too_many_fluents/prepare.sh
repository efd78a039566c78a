python3 -c "
print('fluent ' + ', '.join('f%d' % i for i in range(32769)) + ';')
print('initially f0;')
" > d.al
