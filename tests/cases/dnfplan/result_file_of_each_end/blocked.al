fluent a, b;
go causes a;
impossible go if a;
initially -a | -b;
