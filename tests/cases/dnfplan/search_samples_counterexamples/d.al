% A key lies in one of four drawers; opening a drawer takes the key if it
% is there. Each round's plan opens the drawers of the sampled states, and
% under --counterexamples 2 a failing plan brings up to two of the states
% it misses into the sample: round 1's plan misses three and adds two,
% round 2's misses the last one alone, and round 3's opens all four.
fluent in1, in2, in3, in4, key;
action open1, open2, open3, open4;
open1 causes key if in1;
open2 causes key if in2;
open3 causes key if in3;
open4 causes key if in4;
initially in1 | in2 | in3 | in4;
initially -in1 | -in2;
initially -in1 | -in3;
initially -in1 | -in4;
initially -in2 | -in3;
initially -in2 | -in4;
initially -in3 | -in4;
initially -key;
goal key;
