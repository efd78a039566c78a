"""confplan from Python: the conformant planner's portfolio as a function, and an engine
named "confplan" for the Unified Planning framework (registered on import when the
framework is installed)."""
import importlib
import importlib.abc
import importlib.util
import sys

from confplan._program import program
from confplan.api import (Action, ConfplanError, InputError, Result, Status, Validation,
                          solve, solve_iter, validate)

__all__ = ["Action", "ConfplanError", "InputError", "Result", "Status", "Validation",
           "program", "solve", "solve_iter", "validate"]
__version__ = "1.0"



def _register_engine() -> None:
    # The engine's module registers it when it is imported; when it is the module that
    # imports the framework, it is under way here and registers once it is done.
    importlib.import_module("confplan.engine")


class _RegisterWithFramework(importlib.abc.MetaPathFinder, importlib.abc.Loader):
    """Registers the engine once the Unified Planning framework is imported, so that
    importing confplan does not import the framework (a second's start for the command
    line) and importing the two in either order registers it."""

    def find_spec(self, name, path=None, target=None):
        if name != "unified_planning":
            return None
        sys.meta_path.remove(self)
        spec = importlib.util.find_spec(name)
        if spec is not None and spec.loader is not None:
            self._loader = spec.loader
            spec.loader = self
        return spec

    def create_module(self, spec):
        return self._loader.create_module(spec)

    def exec_module(self, module):
        self._loader.exec_module(module)
        _register_engine()

    def __getattr__(self, name):
        # Everything else (resources, the source) as the framework's own loader has it.
        return getattr(self.__dict__["_loader"], name)


if "unified_planning" in sys.modules:
    _register_engine()
elif importlib.util.find_spec("unified_planning") is not None:
    sys.meta_path.insert(0, _RegisterWithFramework())
