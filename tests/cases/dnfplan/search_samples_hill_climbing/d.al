% Domain relay, problem relay-3, translated from PDDL.

fluent at_s1;
fluent at_s2;
fluent at_s3;
fluent clear_a_s2;
fluent clear_a_s3;
fluent clear_b_s2;
fluent clear_b_s3;
fluent clear_c_s2;
fluent clear_c_s3;
fluent done_s2;
fluent done_s3;
fluent free_s2;
fluent free_s3;
fluent held_a_s2;
fluent held_a_s3;
fluent held_b_s2;
fluent held_b_s3;
fluent held_c_s2;
fluent held_c_s3;
fluent on_floor_a_s2;
fluent on_floor_a_s3;
fluent on_floor_b_s2;
fluent on_floor_b_s3;
fluent on_floor_c_s2;
fluent on_floor_c_s3;
fluent on_a_a_s2;
fluent on_a_a_s3;
fluent on_a_b_s2;
fluent on_a_b_s3;
fluent on_a_c_s2;
fluent on_a_c_s3;
fluent on_b_a_s2;
fluent on_b_a_s3;
fluent on_b_b_s2;
fluent on_b_b_s3;
fluent on_b_c_s2;
fluent on_b_c_s3;
fluent on_c_a_s2;
fluent on_c_a_s3;
fluent on_c_b_s2;
fluent on_c_b_s3;
fluent on_c_c_s2;
fluent on_c_c_s3;

action back;  % (back)
action lift_a_a_s2;  % (lift a a s2)
action lift_a_a_s3;  % (lift a a s3)
action lift_a_b_s2;  % (lift a b s2)
action lift_a_b_s3;  % (lift a b s3)
action lift_a_c_s2;  % (lift a c s2)
action lift_a_c_s3;  % (lift a c s3)
action lift_b_a_s2;  % (lift b a s2)
action lift_b_a_s3;  % (lift b a s3)
action lift_b_b_s2;  % (lift b b s2)
action lift_b_b_s3;  % (lift b b s3)
action lift_b_c_s2;  % (lift b c s2)
action lift_b_c_s3;  % (lift b c s3)
action lift_c_a_s2;  % (lift c a s2)
action lift_c_a_s3;  % (lift c a s3)
action lift_c_b_s2;  % (lift c b s2)
action lift_c_b_s3;  % (lift c b s3)
action lift_c_c_s2;  % (lift c c s2)
action lift_c_c_s3;  % (lift c c s3)
action pick_a_s2;  % (pick a s2)
action pick_a_s3;  % (pick a s3)
action pick_b_s2;  % (pick b s2)
action pick_b_s3;  % (pick b s3)
action pick_c_s2;  % (pick c s2)
action pick_c_s3;  % (pick c s3)
action drop_a_s2;  % (drop a s2)
action drop_a_s3;  % (drop a s3)
action drop_b_s2;  % (drop b s2)
action drop_b_s3;  % (drop b s3)
action drop_c_s2;  % (drop c s2)
action drop_c_s3;  % (drop c s3)
action stack_a_a_s2;  % (stack a a s2)
action stack_a_a_s3;  % (stack a a s3)
action stack_a_b_s2;  % (stack a b s2)
action stack_a_b_s3;  % (stack a b s3)
action stack_a_c_s2;  % (stack a c s2)
action stack_a_c_s3;  % (stack a c s3)
action stack_b_a_s2;  % (stack b a s2)
action stack_b_a_s3;  % (stack b a s3)
action stack_b_b_s2;  % (stack b b s2)
action stack_b_b_s3;  % (stack b b s3)
action stack_b_c_s2;  % (stack b c s2)
action stack_b_c_s3;  % (stack b c s3)
action stack_c_a_s2;  % (stack c a s2)
action stack_c_a_s3;  % (stack c a s3)
action stack_c_b_s2;  % (stack c b s2)
action stack_c_b_s3;  % (stack c b s3)
action stack_c_c_s2;  % (stack c c s2)
action stack_c_c_s3;  % (stack c c s3)
action finish_s2;  % (finish s2)
action finish_s3;  % (finish s3)

back causes -at_s3, at_s2 if at_s3, done_s3;
back causes -at_s2, at_s1 if at_s2, done_s2;
lift_a_b_s2 causes -clear_a_s2, -free_s2, -on_a_b_s2, clear_b_s2, held_a_s2 if at_s2, clear_a_s2, free_s2, on_a_b_s2;
lift_a_b_s3 causes -clear_a_s3, -free_s3, -on_a_b_s3, clear_b_s3, held_a_s3 if at_s3, clear_a_s3, free_s3, on_a_b_s3;
lift_a_c_s2 causes -clear_a_s2, -free_s2, -on_a_c_s2, clear_c_s2, held_a_s2 if at_s2, clear_a_s2, free_s2, on_a_c_s2;
lift_a_c_s3 causes -clear_a_s3, -free_s3, -on_a_c_s3, clear_c_s3, held_a_s3 if at_s3, clear_a_s3, free_s3, on_a_c_s3;
lift_b_a_s2 causes -clear_b_s2, -free_s2, -on_b_a_s2, clear_a_s2, held_b_s2 if at_s2, clear_b_s2, free_s2, on_b_a_s2;
lift_b_a_s3 causes -clear_b_s3, -free_s3, -on_b_a_s3, clear_a_s3, held_b_s3 if at_s3, clear_b_s3, free_s3, on_b_a_s3;
lift_b_c_s2 causes -clear_b_s2, -free_s2, -on_b_c_s2, clear_c_s2, held_b_s2 if at_s2, clear_b_s2, free_s2, on_b_c_s2;
lift_b_c_s3 causes -clear_b_s3, -free_s3, -on_b_c_s3, clear_c_s3, held_b_s3 if at_s3, clear_b_s3, free_s3, on_b_c_s3;
lift_c_a_s2 causes -clear_c_s2, -free_s2, -on_c_a_s2, clear_a_s2, held_c_s2 if at_s2, clear_c_s2, free_s2, on_c_a_s2;
lift_c_a_s3 causes -clear_c_s3, -free_s3, -on_c_a_s3, clear_a_s3, held_c_s3 if at_s3, clear_c_s3, free_s3, on_c_a_s3;
lift_c_b_s2 causes -clear_c_s2, -free_s2, -on_c_b_s2, clear_b_s2, held_c_s2 if at_s2, clear_c_s2, free_s2, on_c_b_s2;
lift_c_b_s3 causes -clear_c_s3, -free_s3, -on_c_b_s3, clear_b_s3, held_c_s3 if at_s3, clear_c_s3, free_s3, on_c_b_s3;
pick_a_s2 causes -clear_a_s2, -free_s2, -on_floor_a_s2, held_a_s2 if at_s2, clear_a_s2, free_s2, on_floor_a_s2;
pick_a_s3 causes -clear_a_s3, -free_s3, -on_floor_a_s3, held_a_s3 if at_s3, clear_a_s3, free_s3, on_floor_a_s3;
pick_b_s2 causes -clear_b_s2, -free_s2, -on_floor_b_s2, held_b_s2 if at_s2, clear_b_s2, free_s2, on_floor_b_s2;
pick_b_s3 causes -clear_b_s3, -free_s3, -on_floor_b_s3, held_b_s3 if at_s3, clear_b_s3, free_s3, on_floor_b_s3;
pick_c_s2 causes -clear_c_s2, -free_s2, -on_floor_c_s2, held_c_s2 if at_s2, clear_c_s2, free_s2, on_floor_c_s2;
pick_c_s3 causes -clear_c_s3, -free_s3, -on_floor_c_s3, held_c_s3 if at_s3, clear_c_s3, free_s3, on_floor_c_s3;
drop_a_s2 causes -held_a_s2, clear_a_s2, free_s2, on_floor_a_s2 if at_s2, held_a_s2;
drop_a_s3 causes -held_a_s3, clear_a_s3, free_s3, on_floor_a_s3 if at_s3, held_a_s3;
drop_b_s2 causes -held_b_s2, clear_b_s2, free_s2, on_floor_b_s2 if at_s2, held_b_s2;
drop_b_s3 causes -held_b_s3, clear_b_s3, free_s3, on_floor_b_s3 if at_s3, held_b_s3;
drop_c_s2 causes -held_c_s2, clear_c_s2, free_s2, on_floor_c_s2 if at_s2, held_c_s2;
drop_c_s3 causes -held_c_s3, clear_c_s3, free_s3, on_floor_c_s3 if at_s3, held_c_s3;
stack_a_b_s2 causes -clear_b_s2, -held_a_s2, clear_a_s2, free_s2, on_a_b_s2 if at_s2, clear_b_s2, held_a_s2;
stack_a_b_s3 causes -clear_b_s3, -held_a_s3, clear_a_s3, free_s3, on_a_b_s3 if at_s3, clear_b_s3, held_a_s3;
stack_a_c_s2 causes -clear_c_s2, -held_a_s2, clear_a_s2, free_s2, on_a_c_s2 if at_s2, clear_c_s2, held_a_s2;
stack_a_c_s3 causes -clear_c_s3, -held_a_s3, clear_a_s3, free_s3, on_a_c_s3 if at_s3, clear_c_s3, held_a_s3;
stack_b_a_s2 causes -clear_a_s2, -held_b_s2, clear_b_s2, free_s2, on_b_a_s2 if at_s2, clear_a_s2, held_b_s2;
stack_b_a_s3 causes -clear_a_s3, -held_b_s3, clear_b_s3, free_s3, on_b_a_s3 if at_s3, clear_a_s3, held_b_s3;
stack_b_c_s2 causes -clear_c_s2, -held_b_s2, clear_b_s2, free_s2, on_b_c_s2 if at_s2, clear_c_s2, held_b_s2;
stack_b_c_s3 causes -clear_c_s3, -held_b_s3, clear_b_s3, free_s3, on_b_c_s3 if at_s3, clear_c_s3, held_b_s3;
stack_c_a_s2 causes -clear_a_s2, -held_c_s2, clear_c_s2, free_s2, on_c_a_s2 if at_s2, clear_a_s2, held_c_s2;
stack_c_a_s3 causes -clear_a_s3, -held_c_s3, clear_c_s3, free_s3, on_c_a_s3 if at_s3, clear_a_s3, held_c_s3;
stack_c_b_s2 causes -clear_b_s2, -held_c_s2, clear_c_s2, free_s2, on_c_b_s2 if at_s2, clear_b_s2, held_c_s2;
stack_c_b_s3 causes -clear_b_s3, -held_c_s3, clear_c_s3, free_s3, on_c_b_s3 if at_s3, clear_b_s3, held_c_s3;
finish_s2 causes done_s2 if at_s2, on_a_b_s2, on_b_c_s2;
finish_s3 causes done_s3 if at_s3, on_a_b_s3, on_b_c_s3;
executable back;
executable lift_a_a_s2;
executable lift_a_a_s3;
executable lift_a_b_s2;
executable lift_a_b_s3;
executable lift_a_c_s2;
executable lift_a_c_s3;
executable lift_b_a_s2;
executable lift_b_a_s3;
executable lift_b_b_s2;
executable lift_b_b_s3;
executable lift_b_c_s2;
executable lift_b_c_s3;
executable lift_c_a_s2;
executable lift_c_a_s3;
executable lift_c_b_s2;
executable lift_c_b_s3;
executable lift_c_c_s2;
executable lift_c_c_s3;
executable pick_a_s2;
executable pick_a_s3;
executable pick_b_s2;
executable pick_b_s3;
executable pick_c_s2;
executable pick_c_s3;
executable drop_a_s2;
executable drop_a_s3;
executable drop_b_s2;
executable drop_b_s3;
executable drop_c_s2;
executable drop_c_s3;
executable stack_a_a_s2;
executable stack_a_a_s3;
executable stack_a_b_s2;
executable stack_a_b_s3;
executable stack_a_c_s2;
executable stack_a_c_s3;
executable stack_b_a_s2;
executable stack_b_a_s3;
executable stack_b_b_s2;
executable stack_b_b_s3;
executable stack_b_c_s2;
executable stack_b_c_s3;
executable stack_c_a_s2;
executable stack_c_a_s3;
executable stack_c_b_s2;
executable stack_c_b_s3;
executable stack_c_c_s2;
executable stack_c_c_s3;
executable finish_s2;
executable finish_s3;

initially (at_s1, -at_s2, -at_s3) | (at_s2, -at_s1, -at_s3) | (at_s3, -at_s1, -at_s2);
initially on_c_a_s2;
initially on_floor_a_s2;
initially on_floor_b_s2;
initially clear_b_s2;
initially clear_c_s2;
initially free_s2;
initially on_c_a_s3;
initially on_floor_a_s3;
initially on_floor_b_s3;
initially clear_b_s3;
initially clear_c_s3;
initially free_s3;
initially -clear_a_s2;
initially -clear_a_s3;
initially -done_s2;
initially -done_s3;
initially -held_a_s2;
initially -held_a_s3;
initially -held_b_s2;
initially -held_b_s3;
initially -held_c_s2;
initially -held_c_s3;
initially -on_floor_c_s2;
initially -on_floor_c_s3;
initially -on_a_a_s2;
initially -on_a_a_s3;
initially -on_a_b_s2;
initially -on_a_b_s3;
initially -on_a_c_s2;
initially -on_a_c_s3;
initially -on_b_a_s2;
initially -on_b_a_s3;
initially -on_b_b_s2;
initially -on_b_b_s3;
initially -on_b_c_s2;
initially -on_b_c_s3;
initially -on_c_b_s2;
initially -on_c_b_s3;
initially -on_c_c_s2;
initially -on_c_c_s3;

goal at_s1;
