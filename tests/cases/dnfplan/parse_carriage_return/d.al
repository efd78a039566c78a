fluent a;
initially a;
