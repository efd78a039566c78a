% "press" lights the light in each of the four cases of two independent
% unknown switches, but each effect reads both switches: knowing that needs
% the cases of both at once, which no single tag gives. The plan "press" is
% conformant, yet the tag search cannot see it.
fluent a, b, light;
action press;
press causes light if a, b;
press causes light if a, -b;
press causes light if -a;
executable press;
initially a | -a;
initially b | -b;
initially -light;
goal light;
