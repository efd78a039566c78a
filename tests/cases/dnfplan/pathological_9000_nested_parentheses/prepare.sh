# An initial formula inside 9,000 parentheses, and a goal that nests "," and "|"
# 3,000 levels deep (three parser stack entries a level, within the 10,000).
python3 -c "
s = 'f0'
for i in range(3000):
    s = 'f%d %s (%s)' % (i % 3, '|' if i % 2 else ',', s)
print('fluent f0, f1, f2;')
print('initially ' + '(' * 9000 + 'f0, f1' + ')' * 9000 + ';')
print('goal ' + s + ';')
" > d.al
