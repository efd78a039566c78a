% p and q are unknown: the first "both" splits the state by its two open
% conditions (the case -p, -q is dropped for the more general case -p). The
% goal r | s then fails where p holds and q does not; a second "both"
% changes nothing. The empty action name after it is unknown.
fluent p, q, r, s;
both(x, 1) causes r if p, q;
both(x,1) causes s if -p;
initially -r, -s;
goal r | s;
