% A lever opens the door only where the bolt is as it needs; a crowbar
% opens it from every initial state but must be fetched first. The plan for
% the first sampled state pulls a lever; the state where that fails joins
% the sample, and the plan for both is the crowbar's.
fluent bolted, open, crowbar;
action pull_left, pull_right, fetch, force;
pull_left causes open;
pull_right causes open;
fetch causes crowbar;
force causes open if crowbar;
executable pull_left if bolted;
executable pull_right if -bolted;
initially bolted | -bolted;
initially -open, -crowbar;
goal open;
