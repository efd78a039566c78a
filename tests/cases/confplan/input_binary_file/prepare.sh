printf 'ELF\0\1\2(define)\n' > binary.pddl
