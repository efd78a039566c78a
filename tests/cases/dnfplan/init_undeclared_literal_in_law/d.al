fluent a;
go causes a if -g;
initially a;
