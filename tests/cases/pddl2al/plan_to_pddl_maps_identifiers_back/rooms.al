% Domain rooms, problem two, translated from PDDL.

fluent any_lit;
fluent at_first_room;
fluent at_hall;
fluent xgoal;
fluent lit_first_room;
fluent lit_hall;

action go_hall_first_room;  % (go hall first-room)
action go_first_room_hall;  % (go first-room hall)
action dark_all;  % (dark-all)

any_lit if lit_first_room;
any_lit if lit_hall;
executable go_hall_first_room if at_hall;
executable go_hall_first_room if lit_first_room;
go_hall_first_room causes -at_hall, at_first_room;
go_hall_first_room causes lit_first_room if xgoal;
go_hall_first_room causes lit_first_room if lit_hall;
executable go_first_room_hall if at_first_room;
executable go_first_room_hall if lit_hall;
go_first_room_hall causes -at_first_room, at_hall;
go_first_room_hall causes lit_hall if xgoal;
go_first_room_hall causes lit_hall if lit_first_room;
dark_all causes -lit_first_room, -lit_hall;
executable dark_all;

initially at_hall;
initially -at_first_room;
initially -xgoal;
initially -lit_first_room;
initially -lit_hall;

goal xgoal;
goal lit_first_room;
