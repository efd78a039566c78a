% Twenty-two independent choices: the initial DNF has 4,194,304 terms.
fluent a0, b0, a1, b1, a2, b2, a3, b3, a4, b4, a5, b5, a6, b6, a7, b7, a8, b8, a9, b9, a10, b10, a11, b11, a12, b12, a13, b13, a14, b14, a15, b15, a16, b16, a17, b17, a18, b18, a19, b19, a20, b20, a21, b21;
action x;
x causes a0;
executable x;
initially (a0 | b0), (a1 | b1), (a2 | b2), (a3 | b3), (a4 | b4), (a5 | b5), (a6 | b6), (a7 | b7), (a8 | b8), (a9 | b9), (a10 | b10), (a11 | b11), (a12 | b12), (a13 | b13), (a14 | b14), (a15 | b15), (a16 | b16), (a17 | b17), (a18 | b18), (a19 | b19), (a20 | b20), (a21 | b21);
goal a0;
