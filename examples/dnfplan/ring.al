% A ring of four rooms, each with a window whose state is unknown. The agent
% is in one of the rooms, nobody knows which. It can walk clockwise to the
% next room and close the window of the room it is in.

fluent at(1), at(2), at(3), at(4);
fluent closed(1), closed(2), closed(3), closed(4);

action walk, close;

walk causes at(2), -at(1) if at(1);
walk causes at(3), -at(2) if at(2);
walk causes at(4), -at(3) if at(3);
walk causes at(1), -at(4) if at(4);

close causes closed(1) if at(1);
close causes closed(2) if at(2);
close causes closed(3) if at(3);
close causes closed(4) if at(4);

initially at(1), -at(2), -at(3), -at(4)
        | -at(1), at(2), -at(3), -at(4)
        | -at(1), -at(2), at(3), -at(4)
        | -at(1), -at(2), -at(3), at(4);

goal closed(1), closed(2), closed(3), closed(4);
