% Only a lets go reach g, and nothing makes a true: from the initial state
% without a, the goal is out of reach even when deletes are ignored. That
% state alone shows the problem unsolvable, before any search.
fluent a, b, g;
action go, flip;

go causes g if a;
flip causes b;

initially a | -a;
initially -g;
initially -b;

goal g;
