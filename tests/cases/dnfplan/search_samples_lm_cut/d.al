% Four lamps, each on or off at the start. Each has a switch of its own, and
% one lever, once primed, turns them all on at once by four conditional
% effects: a step of the lever pays once for all four. The shortest plan
% primes and pulls; an estimate that charged the lever once per effect
% would call that dearer than the four switches and miss it.
fluent a, b, c, d, primed;
action switch_a, switch_b, switch_c, switch_d, prime, pull;
switch_a causes a;
switch_b causes b;
switch_c causes c;
switch_d causes d;
prime causes primed;
pull causes a if primed;
pull causes b if primed;
pull causes c if primed;
pull causes d if primed;
initially a | -a;
initially b | -b;
initially c | -c;
initially d | -d;
initially -primed;
goal a, b, c, d;
