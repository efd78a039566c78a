fluent a, b;
initially b | a, -a;
initially a, -a | b, -b;
