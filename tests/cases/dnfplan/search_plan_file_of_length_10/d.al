% Ten stages, each reachable only from the one before.
fluent s(0), s(1), s(2), s(3), s(4), s(5), s(6), s(7), s(8), s(9), s(10);
step(1) causes s(1) if s(0);
step(2) causes s(2) if s(1);
step(3) causes s(3) if s(2);
step(4) causes s(4) if s(3);
step(5) causes s(5) if s(4);
step(6) causes s(6) if s(5);
step(7) causes s(7) if s(6);
step(8) causes s(8) if s(7);
step(9) causes s(9) if s(8);
step(10) causes s(10) if s(9);
initially s(0);
goal s(10);
