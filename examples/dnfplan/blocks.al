% Three blocks in a tower on the table, c at the bottom. Nobody knows
% whether a sits on b or b sits on a. Build the tower c on b on a.
% A block can be put on the table when it is clear, and from the table
% onto another clear block; otherwise the actions change nothing.

fluent on(a,b), on(a,c), on(b,a), on(b,c), on(c,a), on(c,b);
fluent ontable(a), ontable(b), ontable(c);
fluent clear(a), clear(b), clear(c);

totable(a) causes ontable(a), -on(a,b), clear(b) if clear(a), on(a,b);
totable(a) causes ontable(a), -on(a,c), clear(c) if clear(a), on(a,c);
totable(b) causes ontable(b), -on(b,a), clear(a) if clear(b), on(b,a);
totable(b) causes ontable(b), -on(b,c), clear(c) if clear(b), on(b,c);
totable(c) causes ontable(c), -on(c,a), clear(a) if clear(c), on(c,a);
totable(c) causes ontable(c), -on(c,b), clear(b) if clear(c), on(c,b);

move(a,b) causes on(a,b), -ontable(a), -clear(b) if clear(a), clear(b), ontable(a);
move(a,c) causes on(a,c), -ontable(a), -clear(c) if clear(a), clear(c), ontable(a);
move(b,a) causes on(b,a), -ontable(b), -clear(a) if clear(b), clear(a), ontable(b);
move(b,c) causes on(b,c), -ontable(b), -clear(c) if clear(b), clear(c), ontable(b);
move(c,a) causes on(c,a), -ontable(c), -clear(a) if clear(c), clear(a), ontable(c);
move(c,b) causes on(c,b), -ontable(c), -clear(b) if clear(c), clear(b), ontable(c);

initially on(a,b), -on(a,c), -on(b,a), on(b,c), -on(c,a), -on(c,b), -ontable(a), -ontable(b), ontable(c), clear(a), -clear(b), -clear(c)
        | -on(a,b), on(a,c), on(b,a), -on(b,c), -on(c,a), -on(c,b), -ontable(a), -ontable(b), ontable(c), -clear(a), clear(b), -clear(c);

goal on(c,b), on(b,a), ontable(a);
