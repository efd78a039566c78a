fluent a, b;
go causes b;
initially a | b, a;
goal a;
