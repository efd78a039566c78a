# A NUL byte in the middle of line 2: a character that begins no token.
printf 'fluent f;\ninitially f\0;\ngoal f;\n' > d.al
