#!/usr/bin/env python3
"""Searches a plan for every example domain, executes it again with -e, and
checks that the execution ends in a belief state marked (GOAL)."""
import glob
import os
import re
import subprocess
import sys


def main():
    program, folder = sys.argv[1], sys.argv[2]
    domains = sorted(glob.glob(os.path.join(folder, "*.al")))
    if not domains:
        print("no example domains in", folder)
        return 1
    failed = False
    for domain in domains:
        found = subprocess.run([program, domain], capture_output=True, text=True, timeout=120)
        match = re.search(r"Found a plan \n(.*)\nLength: (\d+)\n", found.stdout)
        if found.returncode != 0 or not match:
            print(f"{domain}: no plan found\n{found.stdout}{found.stderr}")
            failed = True
            continue
        plan = re.findall(r'"([^"]*)" ', match.group(1))
        if len(plan) != int(match.group(2)):
            print(f"{domain}: plan of length {match.group(2)} printed without all names")
            failed = True
            continue
        replay = subprocess.run([program, domain, "-e", *plan], capture_output=True, text=True,
                                timeout=120)
        steps = re.findall(r"\nSTEP (\d+)\nCState: ?\n([^\n]*)\n", replay.stdout)
        if (replay.returncode != 0 or len(steps) != len(plan) + 1
                or not steps[-1][1].endswith(" (GOAL)")):
            print(f"{domain}: the plan {plan} does not reach the goal\n{replay.stdout}")
            failed = True
            continue
        print(f"{domain}: plan of length {len(plan)} reaches the goal")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
