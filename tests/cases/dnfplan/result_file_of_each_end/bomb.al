% One of four packages holds the bomb; dunking a package disarms it. One
% initial state needs one dunk, and a sample of the four needs four.
fluent a1, a2, a3, a4;
action d1, d2, d3, d4;
d1 causes -a1;
d2 causes -a2;
d3 causes -a3;
d4 causes -a4;
initially a1 | a2 | a3 | a4;
initially -a1 | -a2;
initially -a1 | -a3;
initially -a1 | -a4;
initially -a2 | -a3;
initially -a2 | -a4;
initially -a3 | -a4;
goal -a1, -a2, -a3, -a4;
