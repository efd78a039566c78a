% b may be false initially: the disjunct (a | -a) always holds, so the
% initial formula constrains nothing and the plan must make b true.
fluent a, b;
action make_b;
make_b causes b;
executable make_b;
initially (a | -a) | b;
goal b;
