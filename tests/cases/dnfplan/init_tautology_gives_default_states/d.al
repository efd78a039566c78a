fluent a, b;
initially b | -b;
goal a;
