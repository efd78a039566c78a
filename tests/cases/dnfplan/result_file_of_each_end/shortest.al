% Two ways to the goal. Four parts, each of which clogs the press until it
% is cleared, look closer to the goal without delete effects than the six
% steps of the long way, but take eight actions with the clearing.
fluent a, b, c, d, clogged, p1, p2, p3, p4, p5, done;

action make_a, make_b, make_c, make_d, clear, assemble, s1, s2, s3, s4, s5, s6;

make_a causes a;
make_b causes b;
make_c causes c;
make_d causes d;
make_a causes clogged;
make_b causes clogged;
make_c causes clogged;
make_d causes clogged;
clear causes -clogged;
executable make_a if -clogged;
executable make_b if -clogged;
executable make_c if -clogged;
executable make_d if -clogged;
assemble causes done if a, b, c, d;

s1 causes p1;
s2 causes p2 if p1;
s3 causes p3 if p2;
s4 causes p4 if p3;
s5 causes p5 if p4;
s6 causes done if p5;

initially -a, -b, -c, -d, -clogged, -p1, -p2, -p3, -p4, -p5, -done;
goal done;
