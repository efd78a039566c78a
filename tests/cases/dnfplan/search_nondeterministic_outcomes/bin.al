% Two parcels, one armed; a dunk may jam the bin (outcome laws), which the
% clearing undoes, and a shake that does nothing or closes the lid.

fluent armed_a;
fluent armed_b;
fluent clear;
fluent lid;
fluent safe;

action dunk_a;  % (dunk a)
action dunk_b;  % (dunk b)
action shake;  % (shake)
action clear_bin;  % (clear-bin)

executable dunk_a if clear;
dunk_a causes safe if armed_a;
executable dunk_b if clear;
dunk_b causes safe if armed_b;
clear_bin causes clear;
executable shake;
executable clear_bin;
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
