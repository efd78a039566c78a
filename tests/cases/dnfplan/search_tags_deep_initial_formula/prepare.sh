# One initial formula of 300000 literals over five fluents, "," and "|" mixed:
# the tag search reads its statements without recursion, however deep.
python3 -c "
words = []
for i in range(300000):
    if i:
        words.append(' | ' if i % 7 == 0 else ', ')
    words.append(('-' if (i // 5) % 3 == 0 else '') + 'f%d' % (i % 5))
print('fluent f0, f1, f2, f3, f4;')
print('initially ' + ''.join(words) + ';')
print('goal f0 | f1;')
" > d.al
