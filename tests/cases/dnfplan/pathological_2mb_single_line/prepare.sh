# The whole domain on one line of 2 MB without a final newline, most of it one
# identifier of 1 MB, far longer than the scanner's buffer, used twice.
python3 -c "
import sys
big = 'f' * 1000000
sys.stdout.write('fluent %s, g; initially %s, -g; goal g | %s;' % (big, big, big))
" > d.al
