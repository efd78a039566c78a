"""The Python package from the source tree, run against the confplan of a build
(CONFPLAN_PROGRAM, which CTest sets to the build's own)."""
import os
import sys
from pathlib import Path

import pytest

TOP = Path(__file__).resolve().parents[2]
sys.path.insert(0, str(TOP / "python"))

import confplan  # noqa: E402

EXAMPLES = TOP / "examples" / "confplan"


def pytest_configure(config):
    try:
        confplan.program()
    except FileNotFoundError as missing:
        raise pytest.UsageError(str(missing))
    try:
        import unified_planning.shortcuts as shortcuts
        shortcuts.get_environment().credits_stream = None
    except ImportError:
        pass


@pytest.fixture
def toilet():
    """The example pair: a bomb in one of two packages, the toilet clogged."""
    return EXAMPLES / "toilet-domain.pddl", EXAMPLES / "toilet-problem.pddl"
