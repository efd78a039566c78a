% Bomb in the toilet: four packages, exactly one of them armed, and nobody
% knows which. Dunking a package in the toilet disarms it, but clogs the
% toilet; a clogged toilet must be flushed before the next dunk.

fluent armed(p1), armed(p2), armed(p3), armed(p4), clogged;

action dunk(p1), dunk(p2), dunk(p3), dunk(p4), flush;

dunk(p1) causes -armed(p1) if armed(p1);
dunk(p2) causes -armed(p2) if armed(p2);
dunk(p3) causes -armed(p3) if armed(p3);
dunk(p4) causes -armed(p4) if armed(p4);
dunk(p1) causes clogged;
dunk(p2) causes clogged;
dunk(p3) causes clogged;
dunk(p4) causes clogged;
flush causes -clogged;

executable dunk(p1) if -clogged;
executable dunk(p2) if -clogged;
executable dunk(p3) if -clogged;
executable dunk(p4) if -clogged;
executable flush;

initially -clogged;
initially armed(p1), -armed(p2), -armed(p3), -armed(p4)
        | -armed(p1), armed(p2), -armed(p3), -armed(p4)
        | -armed(p1), -armed(p2), armed(p3), -armed(p4)
        | -armed(p1), -armed(p2), -armed(p3), armed(p4);

goal -armed(p1), -armed(p2), -armed(p3), -armed(p4);
