#include "plan_to_pddl.h"

#include <fstream>
#include <map>
#include <vector>

#include "exit_status.h"
#include "plan_file.h"

namespace al {

namespace {

// Identifier -> PDDL form, from the "action ID;  % FORM" lines of a translation.
std::map<std::string, std::string> declared_forms(const std::string& translation_path)
{
    std::ifstream in(translation_path);
    if (!in)
        common::fail_plan_file_unreadable(translation_path);
    std::map<std::string, std::string> forms;
    const std::string declaration = "action ";
    const std::string separator = ";  % ";
    std::string line;
    while (std::getline(in, line)) {
        if (line.compare(0, declaration.size(), declaration) != 0)
            continue;
        const auto end = line.find(separator);
        if (end == std::string::npos)
            continue;
        forms.emplace(line.substr(declaration.size(), end - declaration.size()),
                      line.substr(end + separator.size()));
    }
    return forms;
}

}  // namespace

void plan_to_pddl(const std::string& translation_path, const std::string& plan_path, std::ostream& out)
{
    const std::map<std::string, std::string> forms = declared_forms(translation_path);
    std::vector<common::PlanStep> steps;
    if (!common::read_plan_file(plan_path, steps))
        common::fail_plan_file_unreadable(plan_path);
    std::string text;
    for (const common::PlanStep& step : steps) {
        auto form = forms.find(step.text);
        if (form == forms.end())
            common::fail_unknown_plan_action(plan_path, step.line, step.text);
        text += form->second + "\n";
    }
    out << text << "; cost = " << steps.size() << " (unit cost)\n";
}

}  // namespace al
