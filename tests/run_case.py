#!/usr/bin/env python3
"""Runs one end-to-end case and compares what the program printed and wrote.

A case is a folder:
  args              the command line after the program name, in shell words
                    (the program runs as word 0 under its plain name)
  prepare.sh        optional; run with bash in the work folder before the program
  stdin             optional; the program's standard input (otherwise empty)
  run.sh            optional; run with bash in the work folder in place of the
                    program, with the program's path as $1 and the words of
                    args after it; what it prints and its status are compared
                    as the program's. CASE_SOURCE names the case folder, so
                    that it can source files beside it.
  ulimit            optional; an address-space limit in KiB (as "ulimit -v" takes
                    it) under which the program runs. Such a case is skipped
                    (status 77) when CASE_SANITIZED=1: the sanitizers reserve
                    more address space than any small limit allows.
  unsanitized_only  optional; skip the case (status 77) when CASE_SANITIZED=1,
                    for a program that sets such a limit itself
  expected.stdout   expected standard output (missing: must be empty)
  expected.stderr   expected standard error (missing: must be empty)
  expected.status   expected exit status (missing: 0)
  expected.pddl2pl.pl
                    optional; the expected pddl2pl.pl in the work folder
  expected.file.NAME
                    optional; the expected content of the file NAME that the
                    program writes in the work folder ("<file not written>"
                    when it must not exist)
Every other file of the folder is copied into a fresh temporary work folder,
which is the program's working directory. TMPDIR is a fresh folder of its own,
which must be empty after the run: no program may leave temporary files.

Bytes are compared exactly, except for what differs from run to run: the
build date of the banner, the seconds and percentages of timing lines, and
the seconds and MiB of confplan's log lines and JSON record.

With UPDATE_EXPECTED=1 the actual results are written as the expectations.
"""
import os
import re
import shlex
import shutil
import subprocess
import sys
import tempfile

EXPECTED = ("expected.stdout", "expected.stderr", "expected.status", "expected.pddl2pl.pl")
TIMEOUT = 120
SKIPPED = 77
FILE_PREFIX = "expected.file."
NOT_WRITTEN = b"<file not written>\n"

_NUMBER = rb"-?(?:\d+\.\d+|nan|inf)"
_MASKS = [
    (re.compile(rb"(Built date: )[^\n]*"), rb"\1<date>"),
    (re.compile(rb"(Initial Computation Time: )" + _NUMBER), rb"\1<t>"),
    (re.compile(rb"^(Total time: |  Reading: |  Preprocessing: |  Search: |  Sample search: |  SAT check: )([^\n]*)", re.M),
     lambda m: m.group(1) + re.sub(_NUMBER, b"<t>", m.group(2))),
    (re.compile(rb"^confplan: [^\n]*", re.M),
     lambda m: re.sub(rb"\d+(?:\.\d+)? (s|MiB)\b", rb"<n> \1", m.group(0))),
    (re.compile(rb'("(?:time_s|peak_mib)": )-?\d+(?:\.\d+)?'), rb"\1<n>"),
    (re.compile(rb"^(Grounding [^\n]*, )" + _NUMBER + rb"( s\.)$", re.M), rb"\1<t>\2"),
    (re.compile(rb"^Sample round [^\n]*", re.M), lambda m: re.sub(_NUMBER, b"<t>", m.group(0))),
]


def mask(data: bytes) -> bytes:
    for pattern, replacement in _MASKS:
        data = pattern.sub(replacement, data)
    return data


def read(path, default=b""):
    try:
        with open(path, "rb") as f:
            return f.read()
    except FileNotFoundError:
        return default


def show(title, data):
    sys.stdout.write(f"--- {title} ---\n")
    sys.stdout.write(data.decode("utf-8", "replace"))
    if data and not data.endswith(b"\n"):
        sys.stdout.write("\n<no final newline>\n")


def main():
    program, case = sys.argv[1], os.path.abspath(sys.argv[2])
    words = shlex.split(read(os.path.join(case, "args")).decode())
    name = os.path.basename(program)
    update = os.environ.get("UPDATE_EXPECTED") == "1"
    limit = read(os.path.join(case, "ulimit")).decode().strip()
    unsanitized_only = os.path.exists(os.path.join(case, "unsanitized_only"))
    if (limit or unsanitized_only) and os.environ.get("CASE_SANITIZED") == "1":
        sys.stdout.write("skipped: an address-space limit cannot hold a sanitized program\n")
        return SKIPPED
    command, executable = [name] + words, program
    if limit:
        # The shell applies the limit, then becomes the program under its plain name.
        command = ["bash", "-c", 'ulimit -v "$1" && exec -a "$2" "$3" "${@:4}"', "bash",
                   limit, name, program] + words
        executable = "/bin/bash"

    if os.path.exists(os.path.join(case, "run.sh")):
        command, executable = ["bash", "run.sh", program] + words, "/bin/bash"

    with tempfile.TemporaryDirectory(prefix=f"{name}-case-") as work, \
            tempfile.TemporaryDirectory(prefix=f"{name}-tmp-") as tmp:
        for entry in os.listdir(case):
            if entry in EXPECTED or entry in ("args", "ulimit", "unsanitized_only") or entry.startswith(FILE_PREFIX):
                continue
            src = os.path.join(case, entry)
            if os.path.isdir(src):
                shutil.copytree(src, os.path.join(work, entry))
            else:
                shutil.copy(src, work)
        if os.path.exists(os.path.join(case, "prepare.sh")):
            subprocess.run(["bash", "prepare.sh"], cwd=work, check=True)

        env = dict(os.environ, TMPDIR=tmp, CASE_SOURCE=case)
        stdin_path = os.path.join(case, "stdin")
        with open(stdin_path if os.path.exists(stdin_path) else os.devnull, "rb") as stdin:
            proc = subprocess.run(command, executable=executable, cwd=work, env=env,
                                  stdin=stdin, capture_output=True, timeout=TIMEOUT)
        left = sorted(os.listdir(tmp))
        actual = {
            "expected.stdout": proc.stdout,
            "expected.stderr": proc.stderr,
            "expected.status": f"{proc.returncode}\n".encode(),
        }
        pl = os.path.join(work, "pddl2pl.pl")
        if os.path.exists(os.path.join(case, "expected.pddl2pl.pl")) or (update and name == "approxplan"):
            actual["expected.pddl2pl.pl"] = read(pl, None) if os.path.isfile(pl) else None
        for entry in sorted(os.listdir(case)):
            if entry.startswith(FILE_PREFIX):
                written = os.path.join(work, entry[len(FILE_PREFIX):])
                actual[entry] = read(written) if os.path.isfile(written) else NOT_WRITTEN

    if update:
        for key, data in actual.items():
            path = os.path.join(case, key)
            if data is None or (not data and key == "expected.stderr"):
                if os.path.exists(path):
                    os.remove(path)
                continue
            with open(path, "wb") as f:
                f.write(data)
        return 0

    failed = False
    for key, data in actual.items():
        default = b"0\n" if key == "expected.status" else b""
        want = read(os.path.join(case, key), default)
        got = data if data is not None else b"<file not written>\n"
        if key == "expected.status":
            want, got = want.strip(), got.strip()
        if mask(want) != mask(got):
            failed = True
            sys.stdout.write(f"MISMATCH in {key[len('expected.'):]}\n")
            show("expected", want)
            show("actual", got)
    if left:
        failed = True
        sys.stdout.write(f"left in TMPDIR: {' '.join(left)}\n")
    if proc.returncode < 0 or b"Sanitizer" in proc.stderr:
        failed = True
        sys.stdout.write(f"program died (status {proc.returncode})\n")
        show("stderr", proc.stderr)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
