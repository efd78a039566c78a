% A domain for the check by parts: statements that share a fluent (a with b,
% b with c; x with y, where only the second statement makes x false), a
% fluent no statement mentions (u), an action with two executability laws and
% one with an impossibility law, and effects whose conditions were set by
% earlier steps.
fluent a, b, c, d, u, g, h, k, x, y;
action test_x, copy_ab, copy_bd, set_d, set_u, use_u, either, guarded, finish;

copy_ab causes b if a;
copy_ab causes -b if -a;
copy_bd causes d if b;
set_d causes d;
test_x causes -y;
set_u causes u;
use_u causes h if u, d;
use_u causes k if -u;
either causes g if d;
guarded causes g if c;
finish causes g, h if k;

executable test_x if -x;
executable copy_ab;
executable copy_bd;
executable set_d;
executable set_u;
executable use_u;
executable either if d;
executable either if -d, c;
executable guarded if a;
impossible guarded if b, -c;
executable finish if h;

initially a, b | -a, -b;
initially b, c | -b, -c;
initially -d, -g, -h, -k;
initially x, y | -x, -y;
initially -y;
goal g;
goal h;
