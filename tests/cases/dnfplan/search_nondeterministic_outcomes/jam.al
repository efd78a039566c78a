% The bin of two parcels without its clearing: after one dunk the bin may be
% jammed in every later step, so no plan reaches both parcels.

fluent armed_a;
fluent armed_b;
fluent clear;
fluent lid;
fluent safe;

action dunk_a;  % (dunk a)
action dunk_b;  % (dunk b)
action shake;  % (shake)

executable dunk_a if clear;
dunk_a causes safe if armed_a;
executable dunk_b if clear;
dunk_b causes safe if armed_b;
executable shake;
outcome dunk_a 1 1;
outcome dunk_a 1 1 causes -clear;
outcome dunk_a 1 2;
outcome dunk_a 1 2 causes clear;
outcome dunk_b 1 1;
outcome dunk_b 1 1 causes -clear;
outcome dunk_b 1 2;
outcome dunk_b 1 2 causes clear;
outcome shake 1 1;
outcome shake 1 2;
outcome shake 1 2 causes lid;
outcome shake 1 2 causes -clear if safe;

initially clear;
initially (armed_a, -armed_b) | (armed_b, -armed_a);
initially -lid;
initially -safe;

goal safe;
