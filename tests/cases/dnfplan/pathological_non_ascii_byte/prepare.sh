# UTF-8 letters are not identifier characters: the scanner stops at the first byte.
printf 'fluent f;\n%% caf\xc3\xa9 in a comment is fine\ninitially f;\ngoal caf\xc3\xa9;\n' > d.al
