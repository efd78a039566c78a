fluent a;
initially a;
go causes a;
