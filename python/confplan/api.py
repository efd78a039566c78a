"""The Python API: confplan runs as a child process, and its JSON record is the answer.

solve() and validate() take each input as a path or as PDDL text (a string holding a
parenthesis), run confplan in a scratch folder of their own, and read the record that
--json writes there. The text output is only the log; anytime plans are read from the
numbered plan files, each one named on standard error once it is written.
"""
import enum
import json
import os
import re
import signal
import subprocess
import tempfile
import threading
from dataclasses import dataclass, field
from pathlib import Path
from typing import Callable, Iterable, List, Optional, Tuple, Union

from confplan._program import program

PathOrText = Union[str, "os.PathLike[str]"]


class Status(enum.IntEnum):
    """confplan's exit statuses (common/exit_status.h, namespace front_door)."""
    SOLVED = 0          # plan found and validated (validate: the plan is valid)
    PLAN_INVALID = 1    # validate only: the plan fails
    UNSOLVABLE = 11     # proven unsolvable by a complete search
    NO_PLAN = 12        # no plan found, not proven unsolvable
    OUT_OF_MEMORY = 22
    OUT_OF_TIME = 23
    INTERNAL_ERROR = 32
    INPUT_ERROR = 33
    UNSUPPORTED = 34    # a construct outside conformant planning
    OUTPUT_ERROR = 35
    SIGNALLED = 128     # 128 + N: ended by signal N

    @classmethod
    def of_exit(cls, code: int) -> "Status":
        if code < 0 or code > cls.SIGNALLED:
            return cls.SIGNALLED
        try:
            return cls(code)
        except ValueError:
            return cls.INTERNAL_ERROR


@dataclass(frozen=True)
class Action:
    """One step of a plan: the action's name and its arguments, as the files write them."""
    name: str
    arguments: Tuple[str, ...] = ()

    @classmethod
    def parse(cls, text: str) -> "Action":
        words = text.strip().strip("()").split()
        return cls(words[0], tuple(words[1:]))

    def __str__(self) -> str:
        return "(" + " ".join((self.name,) + self.arguments) + ")"


class ConfplanError(Exception):
    """confplan could not be run as asked (an output error, a crash of the front door)."""

    def __init__(self, message: str, status: Status, log: str = ""):
        super().__init__(message)
        self.status = status
        self.log = log


class InputError(ConfplanError):
    """The input is malformed: messages holds each FILE:LINE:COLUMN: error line of the check
    (a usage error has no location; its message stands alone)."""

    def __init__(self, messages: List[str], log: str):
        super().__init__("\n".join(messages), Status.INPUT_ERROR, log)
        self.messages = messages


@dataclass
class Result:
    """What a run of solve() ended with."""
    status: Status
    plan: Optional[List[Action]]  # None without a plan
    length: Optional[int]
    cost: Optional[int]           # the length, or with action costs their sum
    method: Optional[str]         # the method whose plan is reported
    shortest: bool                # proven a shortest plan
    cheapest: bool                # proven a cheapest plan
    message: str                  # why the run ended so (a proof, a limit), where told
    log: str                      # what confplan wrote on standard error
    record: dict = field(repr=False)  # the whole JSON record


@dataclass
class Validation:
    """What validate() found: the verdict and, for a failing plan, the reason."""
    valid: bool
    status: Status
    reason: str
    log: str
    record: dict = field(repr=False)


_LOCATED_ERROR = re.compile(r"^.+:\d+(:\d+)?: error: ")
_ANYTIME_FILE = re.compile(r"so far(?: \([^)]*\))?, in (.+)$")


def _is_text(item: PathOrText) -> bool:
    return isinstance(item, str) and "(" in item


def _place(item: PathOrText, name: str, scratch: Path) -> str:
    """A path confplan can read: PDDL text is written to scratch/name first."""
    if _is_text(item):
        (scratch / name).write_text(item)
        return str(scratch / name)
    return os.fspath(item)


def _options(time_limit, jobs, method, anytime, memory_limit, reduce, strict) -> List[str]:
    options: List[str] = []
    if time_limit is not None:
        options += ["--time-limit", f"{float(time_limit):.3f}".rstrip("0").rstrip(".")]
    if jobs is not None:
        options += ["--jobs", str(int(jobs))]
    if method is not None:
        options += ["--method", method]
    if anytime:
        options.append("--anytime")
    if memory_limit is not None:
        options += ["--memory-limit", str(int(memory_limit))]
    if not reduce:
        options.append("--no-reduce")
    if strict:
        options.append("--strict")
    return options


def _read_plan_file(path: str) -> List[Action]:
    with open(path) as file:
        return [Action.parse(line) for line in file if line.startswith("(")]


class _Run:
    """One confplan process: its standard error read line by line as it comes (so that
    anytime plans are seen when they are written), ended with the run however the
    caller leaves (an exception, a generator closed early)."""

    def __init__(self, arguments: List[str], scratch: Path, deadline: Optional[float]):
        self.lines: List[str] = []
        # Inputs given as text are files of the scratch folder; the log names them
        # as domain.pddl and problem.pddl.
        self._scratch = str(scratch) + os.sep
        self._deadline = deadline
        self.overstayed = False
        # A session of its own: a Ctrl-C at the terminal reaches Python, which ends
        # the run with SIGTERM (confplan then ends its children and its scratch).
        self.process = subprocess.Popen(
            [program()] + arguments, stdin=subprocess.DEVNULL,
            stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True,
            errors="replace", start_new_session=True)

    def lines_as_they_come(self):
        assert self.process.stderr is not None
        timer = None
        if self._deadline is not None:
            # confplan keeps its own limit; this only ends a run that overstays it.
            timer = threading.Timer(self._deadline, self._overstay)
            timer.daemon = True
            timer.start()
        try:
            for line in self.process.stderr:
                line = line.rstrip("\n").replace(self._scratch, "")
                self.lines.append(line)
                yield line
        finally:
            if timer is not None:
                timer.cancel()

    def _overstay(self) -> None:
        self.overstayed = True
        self.stop()

    def wait(self) -> int:
        return self.process.wait()

    def stop(self) -> None:
        if self.process.poll() is None:
            self.process.send_signal(signal.SIGTERM)
            try:
                self.process.wait(10)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()

    @property
    def log(self) -> str:
        return "".join(line + "\n" for line in self.lines)


def _input_error(record: dict, log: str) -> InputError:
    lines = log.splitlines()
    messages = [line for line in lines if _LOCATED_ERROR.match(line)]
    if not messages:
        messages = [record.get("message") or next((l for l in lines if l.strip()), "input error")]
    return InputError(messages, log)


def _read_record(path: Path, code: int, log: str) -> dict:
    try:
        record = json.loads(path.read_text())
        if isinstance(record.get("message"), str):
            record["message"] = record["message"].replace(str(path.parent) + os.sep, "")
        return record
    except (OSError, ValueError):
        # No record: confplan was ended by a signal, or could not write it.
        return {"status": code, "message": log.strip().splitlines()[-1] if log.strip() else "", "plan": None}


def solve_iter(domain: PathOrText, problem: Optional[PathOrText] = None, *,
               time_limit: Optional[float] = None, jobs: Optional[int] = None,
               method: Optional[str] = None, anytime: bool = False,
               memory_limit: Optional[int] = None, reduce: bool = True, strict: bool = False,
               log_line: Optional[Callable[[str], None]] = None):
    """solve() as a generator: yields each strictly better plan (a list of Actions) as
    the anytime search finds it, and returns the Result. Closing it ends the run."""
    if anytime and time_limit is None:
        raise ValueError("anytime needs a time_limit")
    with tempfile.TemporaryDirectory(prefix="confplan-py-") as scratch_name:
        scratch = Path(scratch_name)
        inputs = [_place(domain, "domain.pddl", scratch)]
        if problem is not None:
            inputs.append(_place(problem, "problem.pddl", scratch))
        record_path = scratch / "record.json"
        arguments = inputs + ["--json", str(record_path)]
        arguments += _options(time_limit, jobs, method, anytime, memory_limit, reduce, strict)
        if anytime:
            arguments += ["--plan-file", str(scratch / "best.plan")]
        deadline = None if time_limit is None else float(time_limit) + 30
        run = _Run(arguments, scratch, deadline)
        try:
            for line in run.lines_as_they_come():
                if log_line is not None:
                    log_line(line)
                found = _ANYTIME_FILE.search(line) if anytime else None
                if found:
                    yield _read_plan_file(str(scratch / found.group(1)))
            code = run.wait()
        finally:
            run.stop()
        record = _read_record(record_path, code, run.log)
        status = Status.OUT_OF_TIME if run.overstayed else Status.of_exit(code)
        if status == Status.INPUT_ERROR:
            raise _input_error(record, run.log)
        plan = record.get("plan") or None
        return Result(
            status=status,
            plan=[Action.parse(a) for a in plan["actions"]] if plan else None,
            length=plan["length"] if plan else None,
            cost=plan["cost"] if plan else None,
            method=plan["method"] if plan else None,
            shortest=bool(plan and plan.get("shortest")),
            cheapest=bool(plan and plan.get("cheapest")),
            message=record.get("message", ""),
            log=run.log,
            record=record)


def solve(domain: PathOrText, problem: Optional[PathOrText] = None, *,
          time_limit: Optional[float] = None, jobs: Optional[int] = None,
          method: Optional[str] = None, anytime: bool = False,
          memory_limit: Optional[int] = None, reduce: bool = True, strict: bool = False,
          on_plan: Optional[Callable[[List[Action]], None]] = None) -> Result:
    """Solve a conformant PDDL problem: domain and problem as paths or as PDDL text (or a
    single file holding both, problem left out). With anytime (which needs time_limit),
    on_plan is called with each strictly better plan as it is found.

    Raises InputError for a malformed input (its messages carry FILE:LINE:COLUMN)."""
    runs = solve_iter(domain, problem, time_limit=time_limit, jobs=jobs, method=method,
                      anytime=anytime, memory_limit=memory_limit, reduce=reduce, strict=strict)
    while True:
        try:
            plan = next(runs)
        except StopIteration as end:
            return end.value
        if on_plan is not None:
            on_plan(plan)


def validate(domain: PathOrText, problem: PathOrText,
             plan: Union[PathOrText, Iterable[Union[Action, str]]], *,
             strict: bool = False) -> Validation:
    """Check a plan (a path, the text of a plan file, or a sequence of Actions or of
    "(action arg ...)" strings) against every initial state of the problem."""
    with tempfile.TemporaryDirectory(prefix="confplan-py-") as scratch_name:
        scratch = Path(scratch_name)
        if isinstance(plan, os.PathLike) or (isinstance(plan, str) and plan.strip() and not _is_text(plan)):
            plan_path = os.fspath(plan)
        else:
            steps = plan if isinstance(plan, str) else "".join(f"{step}\n" for step in plan)
            (scratch / "plan").write_text(steps)
            plan_path = str(scratch / "plan")
        record_path = scratch / "record.json"
        arguments = ["--validate", _place(domain, "domain.pddl", scratch),
                     _place(problem, "problem.pddl", scratch), plan_path, "--json", str(record_path)]
        if strict:
            arguments.append("--strict")
        run = _Run(arguments, scratch, None)
        try:
            for _ in run.lines_as_they_come():
                pass
            code = run.wait()
        finally:
            run.stop()
        record = _read_record(record_path, code, run.log)
        status = Status.of_exit(code)
        if status == Status.INPUT_ERROR:
            raise _input_error(record, run.log)
        if status not in (Status.SOLVED, Status.PLAN_INVALID):
            raise ConfplanError(record.get("message") or f"confplan ended with status {code}", status, run.log)
        return Validation(valid=status == Status.SOLVED, status=status,
                          reason=record.get("message", ""), log=run.log, record=record)
