% Either lever opens the door, but each only where the bolt is as it needs:
% a plan for one initial state fails from the other, and none serves both.
fluent bolted, open;
action pull_left, pull_right;
pull_left causes open;
pull_right causes open;
executable pull_left if bolted;
executable pull_right if -bolted;
initially bolted | -bolted;
initially -open;
goal open;
