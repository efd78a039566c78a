% The lamp is on or off, nobody knows which; go needs it on or off, so it is
% executable in every state. By the laws one executability law must be known
% to hold; with --preconditions-by-cases each case of the open lamp suffices.
fluent on, done;
action go;

executable go if on;
executable go if -on;
go causes done;

initially on | -on;
initially -done;

goal done;
