# Fixed pseudo-random bytes after a valid first line.
python3 -c "
import random, sys
r = random.Random(10)
sys.stdout.buffer.write(b'fluent f;\n' + bytes(r.randrange(256) for _ in range(4096)))
" > d.al
