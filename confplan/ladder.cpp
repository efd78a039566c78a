/*
 * Holds the fixed order of the plan checkers, turns a chosen one into a plan file and a command
 * line, and keeps a plan's position as a rung that only moves up.
 */
#include "confplan/ladder.h"

#include "common/plan_file.h"
#include "confplan/validator.h"

namespace confplan {

const std::vector<Checker>& validation_ladder()
{
    using enum Input;
    using enum Program;
    // Built once and kept for the whole run, so the pointers that Ladder::current returns stay
    // valid.
    static const std::vector<Checker> ladder = {
        {"by parts", TRANSLATION, DNFPLAN, {"--brief", "--by-parts"}},
        {"by SAT", TRANSLATION, DNFPLAN, {"--brief", "--by-sat"}},
        {"on the belief states", TRANSLATION, DNFPLAN, {"--brief", "--preconditions-by-cases"}},
        {"by approxplan -c", PDDL, APPROXPLAN, {"-pc", "-c", "--nondeterministic", "--standard-reading", "--brief"}},
    };
    return ladder;
}

bool prepare_check(const Checker& checker, const Programs& programs, const std::string& input_path,
                   const Translation* translation, const std::vector<std::string>& forms,
                   const std::string& plan_path, CheckRun& run)
{
    // A checker on the translation needs a non-null translation; the other branch does not use it.
    if (checker.input == Input::TRANSLATION) {
        run.executed = write_translated_plan(*translation, forms, plan_path);
        if (run.executed == static_cast<std::size_t>(-1))
            return false;
    } else {
        run.executed = forms.size();
        if (!common::write_plan_file(plan_path, forms))
            return false;
    }
    run.program = programs.path(checker.program);
    run.args = {input_path};
    for (std::string_view argument : checker.arguments)
        run.args.emplace_back(argument);
    run.args.insert(run.args.end(), {"--execute-plan", plan_path});
    return true;
}

const Checker* Ladder::current(bool translation)
{
    const std::vector<Checker>& ladder = validation_ladder();
    // Skipping moves the rung itself: without a translation it goes from 0 to 3, and a later call
    // with one does not return to the rungs passed.
    while (m_rung < ladder.size() && !translation && ladder[m_rung].input == Input::TRANSLATION)
        ++m_rung;
    return m_rung < ladder.size() ? &ladder[m_rung] : nullptr;
}

}  // namespace confplan
