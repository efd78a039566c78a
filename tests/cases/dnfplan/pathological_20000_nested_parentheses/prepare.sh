# 20,000 open parentheses need more than the parser stack's 10,000 entries.
python3 -c "
print('fluent f;')
print('initially ' + '(' * 20000 + 'f' + ')' * 20000 + ';')
print('goal f;')
" > d.al
