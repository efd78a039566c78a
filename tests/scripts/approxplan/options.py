#!/usr/bin/env python3
"""The command line after the input file, end to end: which words choose the
semantics, the task, the plan and the completed initial state, and which
command lines print the usage text instead.

Usage: options.py APPROXPLAN
"""
import subprocess
import sys
import os
import tempfile

# Under pc the contradictory literal "dark" that the static law leaves in the
# initial state persists, so "look" reaches the goal; under ph it does not.
# "peek" needs (not (lit)), which only the closed world (-c) makes known.
DOMAIN = """
(define (domain lamp)
  (:predicates (on) (dark) (seen) (lit))
  (:derived (not (dark)) (on))
  (:action peek :precondition (not (lit)) :effect (seen))
  (:action look :effect (seen))
  (:action switch :effect (on)))
(define (problem lamp-1)
  (:domain lamp)
  (:init (and (on) (dark)))
  (:goal (and (dark) (seen))))
"""

HEADER = "Converting pddl to pl\nOutput file: pddl2pl.pl\n\n"
STEP0 = "\nSTEP 0\nCState: \n<{{dark,-dark,on}},-1>"

ACCEPTED = [
    ([], "Found a plan of length 1:\n1: look\n\n"),
    (["-ph"], "No plan was found.\n\n"),
    (["-c"], "Found a plan of length 1:\n1: peek\n\n"),
    (["-pc", "-c"], "Found a plan of length 1:\n1: peek\n\n"),
    (["-e"], STEP0 + "\n\n"),
    # While collecting, every word but -pc, -ph and -e is an action name.
    (["-e", "look", "-c", "-x"],
     STEP0 + "\n-> Action: look\n\nSTEP 1\nCState:\n<{{dark,-dark,on,seen}},2> (GOAL)\n"
     "\nERROR: Could not find action -c in the source file.\n\n"),
    # -ph ends the action list; the -c after it completes the initial state.
    (["-c", "-e", "look", "-ph", "-c"],
     "\nSTEP 0\nCState: \n<{{dark,-dark,-lit,on,-seen}},-1>\n-> Action: look\n"
     "\nSTEP 1\nCState:\n<{{-dark,-lit,on,seen}},1>\n\n"),
    # Options that take a word are action names too inside the list.
    (["-e", "--plan-file", "-pc"],
     STEP0 + "\n\nERROR: Could not find action --plan-file in the source file.\n\n"),
    (["-pc", "-e", "switch", "look"],
     STEP0 + "\n-> Action: switch\n\nSTEP 1\nCState:\n<{{dark,-dark,on}},1>\n-> Action: look\n"
     "\nSTEP 2\nCState:\n<{{dark,-dark,on,seen}},2> (GOAL)\n\n"),
]

REJECTED = [
    ["-x"],
    ["-pc", "-ph"],
    ["-ph", "-ph"],
    ["-e", "look", "-e", "peek"],
    ["-e", "look", "-pc", "peek"],  # -pc ends the action list
    ["domain2.pddl"],
    ["-c", "-e", "look", "-ph", "-pc"],  # a second semantics after the list
    ["--execute-plan", "plan", "-e"],
    ["--plan-file"],
    ["-c", "--help"],
]


def run(program, words, work):
    return subprocess.run(["approxplan", "lamp.pddl"] + words, executable=program, cwd=work,
                          capture_output=True, text=True, timeout=60)


def main():
    program = os.path.abspath(sys.argv[1])
    failures = []
    with tempfile.TemporaryDirectory(prefix="approxplan-options-") as work:
        with open(os.path.join(work, "lamp.pddl"), "w") as f:
            f.write(DOMAIN)
        for words, tail in ACCEPTED:
            proc = run(program, words, work)
            if (proc.returncode, proc.stdout, proc.stderr) != (0, HEADER + tail, ""):
                failures.append(f"{words}: status {proc.returncode}\n{proc.stdout}{proc.stderr}")
        for words in REJECTED:
            proc = run(program, words, work)
            if proc.returncode != 1 or not proc.stdout.startswith("USAGE:\n  approxplan input_domain"):
                failures.append(f"{words}: status {proc.returncode}, no usage text\n{proc.stdout}")
    for f in failures:
        print("FAILED", f)
    print(f"{len(ACCEPTED) + len(REJECTED) - len(failures)} of {len(ACCEPTED) + len(REJECTED)} command lines as expected")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
