fluent a, b;
initially a | (b, -c);
