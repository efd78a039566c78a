% Three independent unknown switches, each turned on by a toggle that only
% acts when it is off: the tags are the two cases of each switch.
fluent on(s1), on(s2), on(s3), done;
action push(s1), push(s2), push(s3), finish;
push(s1) causes on(s1) if -on(s1);
push(s2) causes on(s2) if -on(s2);
push(s3) causes on(s3) if -on(s3);
finish causes done;
executable push(s1);
executable push(s2);
executable push(s3);
executable finish if on(s1), on(s2), on(s3);
initially on(s1) | -on(s1);
initially on(s2) | -on(s2);
initially on(s3) | -on(s3);
initially -done;
goal done;
