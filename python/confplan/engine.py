"""The engine "confplan" of the Unified Planning framework: OneshotPlanner, AnytimePlanner
and PlanValidator for conformant problems (a ContingentProblem without sensing actions)
and classical ones.

The problem goes to confplan as PDDL written by the framework's PDDLWriter. That writer
leaves a ContingentProblem's initial constraints out, so the problem's :init is written
here from the same names: the known facts, then each oneof, or and unknown. The plan
comes back as the problem's own actions and objects, looked up by the names written.
"""
import tempfile
from pathlib import Path
from typing import IO, Callable, Iterator, List, Optional, Tuple

import unified_planning as up
import unified_planning.engines as engines
from unified_planning.engines import (Credits, LogLevel, LogMessage, PlanGenerationResult,
                                      PlanGenerationResultStatus, ValidationResult,
                                      ValidationResultStatus)
from unified_planning.engines.mixins import (AnytimePlannerMixin, OneshotPlannerMixin,
                                             PlanValidatorMixin)
from unified_planning.engines.mixins.anytime_planner import AnytimeGuarantee
from unified_planning.engines.mixins.oneshot_planner import OptimalityGuarantee
from unified_planning.engines.results import FailedValidationReason
from unified_planning.io import PDDLWriter
from unified_planning.io.pddl_writer import ConverterToPDDLString
from unified_planning.model import ContingentProblem, ProblemKind, SensingAction
from unified_planning.plans import ActionInstance, PlanKind, SequentialPlan

from confplan import api

NAME = "confplan"

_CREDITS = Credits(
    NAME, "the conformant-planning toolkit", "", "",
    "the toolkit's own terms",
    "A portfolio of conformant planners, each plan validated from every initial state.",
    "A portfolio of conformant planners: searches over belief states, over knowledge "
    "per case and over samples of initial states, and approximations; each plan is "
    "validated from every initial state the problem allows.")

# A plan's end of run, by confplan's status.
_STATUSES = {
    api.Status.UNSOLVABLE: PlanGenerationResultStatus.UNSOLVABLE_PROVEN,
    api.Status.NO_PLAN: PlanGenerationResultStatus.UNSOLVABLE_INCOMPLETELY,
    api.Status.OUT_OF_MEMORY: PlanGenerationResultStatus.MEMOUT,
    api.Status.OUT_OF_TIME: PlanGenerationResultStatus.TIMEOUT,
    api.Status.UNSUPPORTED: PlanGenerationResultStatus.UNSUPPORTED_PROBLEM,
}


def _supported_kind() -> ProblemKind:
    """Exactly what confplan's PDDL front end reads, in the framework's terms."""
    kind = ProblemKind()
    kind.set_problem_class("ACTION_BASED")
    kind.set_problem_class("CONTINGENT")
    kind.set_typing("FLAT_TYPING")
    kind.set_typing("HIERARCHICAL_TYPING")
    kind.set_conditions_kind("NEGATIVE_CONDITIONS")
    kind.set_conditions_kind("DISJUNCTIVE_CONDITIONS")
    kind.set_conditions_kind("EQUALITIES")
    kind.set_conditions_kind("EXISTENTIAL_CONDITIONS")
    kind.set_conditions_kind("UNIVERSAL_CONDITIONS")
    kind.set_effects_kind("CONDITIONAL_EFFECTS")
    kind.set_effects_kind("FORALL_EFFECTS")
    # Action costs as (:metric minimize (total-cost)) with whole numbers per action.
    kind.set_quality_metrics("ACTIONS_COST")
    kind.set_quality_metrics("PLAN_LENGTH")
    kind.set_actions_cost_kind("INT_NUMBERS_IN_ACTIONS_COST")
    return kind


class _Written:
    """The problem as PDDL, and the way back from the names written to the problem's own
    actions and objects (PDDL names are read in any case, so the way back is by lower case)."""

    def __init__(self, problem: "up.model.AbstractProblem"):
        self.problem = problem
        self.writer = PDDLWriter(problem)
        self.domain = self.writer.get_domain()
        self.text = self.writer.get_problem()
        if isinstance(problem, ContingentProblem):
            self.text = self._with_initial_constraints(problem)
        self.actions = {self.writer.get_pddl_name(a).lower(): a for a in problem.actions}
        self.objects = {self.writer.get_pddl_name(o).lower(): o for o in problem.all_objects}

    def _with_initial_constraints(self, problem: ContingentProblem) -> str:
        convert = ConverterToPDDLString(problem.environment, self.writer._get_mangled_name).convert
        hidden = problem.hidden_fluents
        em = problem.environment.expression_manager
        lines = []
        for fluent, value in problem.initial_values.items():
            # A hidden atom's default value is no fact: its constraints say what holds.
            if value.is_true() and fluent not in hidden and em.Not(fluent) not in hidden:
                lines.append(convert(fluent))
        for alternatives in problem.oneof_constraints:
            lines.append("(oneof " + " ".join(convert(a) for a in alternatives) + ")")
        for alternatives in problem.or_constraints:
            lines.append("(or " + " ".join(convert(a) for a in alternatives) + ")")
        for fluent in sorted(self._unknown(problem), key=str):
            lines.append(f"(unknown {convert(fluent)})")
        if problem.kind.has_actions_cost() or problem.kind.has_plan_length():
            lines.append("(= (total-cost) 0)")
        start = self.text.index(" (:init")
        end = self.text.index("\n )\n", start)
        init = " (:init" + "".join("\n              " + line for line in lines)
        return self.text[:start] + init + self.text[end:]

    @staticmethod
    def _unknown(problem: ContingentProblem):
        """The atoms of add_unknown_initial_constraint: hidden both as they are and negated,
        and in no oneof or or."""
        constrained = {f for group in problem.oneof_constraints + problem.or_constraints for f in group}
        hidden = problem.hidden_fluents
        return [f for f in hidden if f.is_fluent_exp() and f not in constrained
                and problem.environment.expression_manager.Not(f) in hidden]

    def write(self, folder: Path) -> Tuple[str, str]:
        domain, problem = folder / "domain.pddl", folder / "problem.pddl"
        domain.write_text(self.domain)
        problem.write_text(self.text)
        return str(domain), str(problem)

    def plan(self, actions: List[api.Action]) -> SequentialPlan:
        steps = []
        for step in actions:
            action = self.actions[step.name.lower()]
            steps.append(ActionInstance(action, tuple(self.objects[a.lower()] for a in step.arguments)))
        return SequentialPlan(steps, self.problem.environment)

    def plan_text(self, plan: SequentialPlan) -> str:
        return self.writer.get_plan(plan)


class ConfplanEngine(engines.Engine, OneshotPlannerMixin, AnytimePlannerMixin, PlanValidatorMixin):
    """confplan's portfolio as an engine. Parameters (the framework's params=...):
    jobs, method, memory_limit (MiB), reduce (False: the plan as its method found it)."""

    def __init__(self, jobs: Optional[int] = None, method: Optional[str] = None,
                 memory_limit: Optional[int] = None, reduce: bool = True, **kwargs):
        engines.Engine.__init__(self)
        OneshotPlannerMixin.__init__(self)
        AnytimePlannerMixin.__init__(self)
        PlanValidatorMixin.__init__(self)
        self._options = dict(jobs=jobs, method=method, memory_limit=memory_limit, reduce=reduce)

    @property
    def name(self) -> str:
        return NAME

    @staticmethod
    def supported_kind() -> ProblemKind:
        return _supported_kind()

    @staticmethod
    def supports(problem_kind: ProblemKind) -> bool:
        return problem_kind <= _supported_kind()

    @staticmethod
    def supports_plan(plan_kind: PlanKind) -> bool:
        return plan_kind == PlanKind.SEQUENTIAL_PLAN

    @staticmethod
    def satisfies(optimality_guarantee) -> bool:
        # Satisficing: a shortest plan is proven only when a search happens to prove it.
        return optimality_guarantee == OptimalityGuarantee.SATISFICING

    @staticmethod
    def ensures(anytime_guarantee: AnytimeGuarantee) -> bool:
        return anytime_guarantee == AnytimeGuarantee.INCREASING_QUALITY

    @staticmethod
    def get_credits(**kwargs) -> Optional[Credits]:
        return _CREDITS

    def _unsupported(self, problem) -> Optional[PlanGenerationResult]:
        if not self.supports(problem.kind) or any(isinstance(a, SensingAction) for a in problem.actions):
            why = "sensing actions" if any(isinstance(a, SensingAction) for a in problem.actions) \
                else "a problem kind outside conformant planning"
            return PlanGenerationResult(
                PlanGenerationResultStatus.UNSUPPORTED_PROBLEM, None, self.name,
                log_messages=[LogMessage(LogLevel.ERROR, f"confplan does not take {why}")])
        return None

    def _results(self, problem, timeout: Optional[float], output_stream: Optional[IO[str]],
                 anytime: bool) -> Iterator[PlanGenerationResult]:
        unsupported = self._unsupported(problem)
        if unsupported is not None:
            yield unsupported
            return
        if anytime and timeout is None:
            # confplan's anytime search runs to a limit; without one it goes on until
            # every method has ended (a proof of a shortest plan ends it sooner).
            timeout = 365 * 24 * 3600.0
        written = _Written(problem)
        log_line = None
        if isinstance(output_stream, tuple):
            output_stream = output_stream[1]  # (standard output, standard error): the log is the latter
        if output_stream is not None:
            log_line = lambda line: output_stream.write(line + "\n")
        with tempfile.TemporaryDirectory(prefix="confplan-up-") as folder:
            domain, problem_file = written.write(Path(folder))
            runs = api.solve_iter(domain, problem_file, time_limit=timeout, anytime=anytime,
                                  log_line=log_line, **self._options)
            try:
                while True:
                    try:
                        actions = next(runs)
                    except StopIteration as end:
                        result: api.Result = end.value
                        break
                    yield PlanGenerationResult(PlanGenerationResultStatus.INTERMEDIATE,
                                               written.plan(actions), self.name)
            except api.InputError as error:
                # The writer's PDDL refused: a construct the framework writes that confplan
                # does not read.
                yield PlanGenerationResult(PlanGenerationResultStatus.INTERNAL_ERROR, None, self.name,
                                           log_messages=[LogMessage(LogLevel.ERROR, str(error))])
                return
            finally:
                runs.close()
        yield self._final(result, written)

    def _final(self, result: api.Result, written: _Written) -> PlanGenerationResult:
        metrics = {"engine_internal_time": str(result.record.get("time_s", ""))}
        if result.method:
            metrics["method"] = result.method
        log = [LogMessage(LogLevel.INFO, result.log)]
        if result.plan is not None:
            by_cost = written.problem.kind.has_actions_cost()
            proven = result.cheapest if by_cost else result.shortest
            status = PlanGenerationResultStatus.SOLVED_OPTIMALLY if proven \
                else PlanGenerationResultStatus.SOLVED_SATISFICING
            return PlanGenerationResult(status, written.plan(result.plan), self.name, metrics, log)
        status = _STATUSES.get(result.status, PlanGenerationResultStatus.INTERNAL_ERROR)
        return PlanGenerationResult(status, None, self.name, metrics, log)

    def _solve(self, problem, heuristic: Optional[Callable] = None, timeout: Optional[float] = None,
               output_stream: Optional[IO[str]] = None) -> PlanGenerationResult:
        last = None
        for last in self._results(problem, timeout, output_stream, anytime=False):
            pass
        return last

    def _get_solutions(self, problem, timeout: Optional[float] = None,
                       output_stream: Optional[IO[str]] = None) -> Iterator[PlanGenerationResult]:
        return self._results(problem, timeout, output_stream, anytime=True)

    def _validate(self, problem, plan) -> ValidationResult:
        written = _Written(problem)
        with tempfile.TemporaryDirectory(prefix="confplan-up-") as folder:
            domain, problem_file = written.write(Path(folder))
            verdict = api.validate(domain, problem_file, written.plan_text(plan))
        if verdict.valid:
            return ValidationResult(ValidationResultStatus.VALID, self.name,
                                    [LogMessage(LogLevel.INFO, verdict.log)])
        reason, inapplicable = None, None
        if "not executable" in verdict.reason:
            reason = FailedValidationReason.INAPPLICABLE_ACTION
            step = verdict.reason.split(",")[0].split()
            if step[0] == "step" and step[1].isdigit() and 0 < int(step[1]) <= len(plan.actions):
                inapplicable = plan.actions[int(step[1]) - 1]
        elif "goal" in verdict.reason:
            reason = FailedValidationReason.UNSATISFIED_GOALS
        return ValidationResult(ValidationResultStatus.INVALID, self.name,
                                [LogMessage(LogLevel.INFO, verdict.reason)],
                                reason=reason, inapplicable_action=inapplicable)


def register(environment: Optional["up.environment.Environment"] = None) -> None:
    """Adds the engine to the framework's factory (the global environment by default)."""
    environment = environment or up.environment.get_environment()
    if NAME not in environment.factory.engines:
        environment.factory.add_engine(NAME, __name__, "ConfplanEngine")


register()
