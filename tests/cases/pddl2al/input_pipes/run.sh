# pddl2al reads its input once: a pipe in the file's place (standard input
# as /dev/stdin, a process substitution) gives the translation of the file,
# and the semantic check's messages name the path given.
"$1" lamp.pddl > file.al
echo "file: status $?"
cat file.al
cat lamp.pddl | "$1" /dev/stdin > stdin.al
echo "/dev/stdin: status $?"
cmp file.al stdin.al && echo "/dev/stdin: the file's translation"
"$1" --merge-complements <(cat lamp.pddl) > substituted.al
echo "<(...) with an option: status $?"
"$1" --merge-complements lamp.pddl | cmp - substituted.al && echo "<(...): the file's translation"
cat undeclared.pddl | "$1" /dev/stdin
echo "an error through a pipe: status $?"
