% A lamp of unknown state and a door that must end open. The plan to reduce
% holds a step that changes nothing (wave), an open/close pair that undoes
% itself, and a switch-off/switch-on pair: the shortest plan is two steps.
fluent lamp, door;
action switch_on, switch_off, open_door, close_door, wave;

switch_on causes lamp;
switch_off causes -lamp;
open_door causes door;
close_door causes -door;
wave causes lamp if lamp;
executable switch_on;
executable switch_off;
executable open_door if -door;
executable close_door if door;
executable wave;

initially -door;
goal lamp, door;
