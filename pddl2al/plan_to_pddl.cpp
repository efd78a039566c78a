/*
 * Loads the declared identifiers and their PDDL forms into a map, then looks up each plan step
 * there and writes the resulting lines, followed by the cost.
 */
#include "pddl2al/plan_to_pddl.h"

#include <map>
#include <vector>

#include "common/translation_declarations.h"
#include "common/exit_status.h"
#include "common/plan_file.h"

namespace al {

void plan_to_pddl(const std::string& translation_path, const std::string& plan_path, std::ostream& out)
{
    common::TranslationDeclarations declarations;
    if (!common::read_translation_declarations(translation_path, declarations))
        common::fail_plan_file_unreadable(translation_path);
    const std::map<std::string, std::string> forms(declarations.actions.begin(), declarations.actions.end());
    std::vector<common::PlanStep> steps;
    if (!common::read_plan_file(plan_path, steps))
        common::fail_plan_file_unreadable(plan_path);
    // Collected first and written only after the loop, so a step with no declaration leaves no
    // partial plan on out.
    std::string text;
    for (const common::PlanStep& step : steps) {
        auto form = forms.find(step.text);
        if (form == forms.end())
            common::fail_unknown_plan_action(plan_path, step.line, step.text);
        text += form->second + "\n";
    }
    // An empty plan still gets this line, with cost 0.
    out << text << "; cost = " << steps.size() << " (unit cost)\n";
}

}  // namespace al
