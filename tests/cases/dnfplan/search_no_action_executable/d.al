fluent a, b;
go causes b;
impossible go if a;
stay causes a;
executable stay if b;
initially a | -a;
goal b;
