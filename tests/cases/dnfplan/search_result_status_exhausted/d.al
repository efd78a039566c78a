% The light can only be switched on when the (unknown) fuse is known good.
fluent light, fuse, tested;
test causes tested;
switch causes light if fuse;
executable switch if tested, fuse;
reset causes -tested;
initially -light, -tested;
goal light;
