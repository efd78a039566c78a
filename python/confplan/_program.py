"""Where the confplan program is: the one the wheel carries, a build's, or one on PATH."""
import os
import shutil
from pathlib import Path

# A build folder or an installed copy can be named instead of the packaged one:
# the tests run the freshly built binaries this way, and make install users theirs.
ENVIRONMENT_VARIABLE = "CONFPLAN_PROGRAM"


def program() -> str:
    """The path of the confplan executable; confplan finds its planners beside itself."""
    named = os.environ.get(ENVIRONMENT_VARIABLE)
    if named:
        return named
    packaged = Path(__file__).resolve().parent / "bin" / "confplan"
    if os.access(packaged, os.X_OK):
        return str(packaged)
    on_path = shutil.which("confplan")
    if on_path:
        return on_path
    raise FileNotFoundError(
        f"no confplan program: install the package with pip, or set {ENVIRONMENT_VARIABLE} "
        "to the confplan of a build (BUILD/confplan/confplan)")
