% (a | -a) always holds, so the conjunction says b: the goal holds initially.
fluent a, b;
action make_b;
make_b causes b;
executable make_b;
initially (a | -a), b;
goal b;
