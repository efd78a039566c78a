fluent a;
initially a;
goal a | b;
