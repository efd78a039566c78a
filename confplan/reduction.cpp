/*
 * Prepares a run of the reducer, from its time budget to its arguments, and reads back the plan it
 * wrote as the translation's forms.
 */
#include "confplan/reduction.h"

#include <algorithm>
#include <cstdio>
#include "common/plan_file.h"
#include "confplan/process.h"

namespace confplan {

double reduction_seconds(double remaining)
{
    // A negative remaining time gives 0, and a long one is capped at MOST_REDUCTION_SECONDS.
    return std::clamp(remaining * REDUCTION_SHARE, 0.0, MOST_REDUCTION_SECONDS);
}

std::vector<std::string> reduction_arguments(const std::string& translation, const std::string& plan_path,
                                             double seconds)
{
    char text[32];
    // Three decimals would print a smaller budget as 0.000, so 0.001 is the least passed on.
    std::snprintf(text, sizeof text, "%.3f", std::max(seconds, 0.001));
    return {translation, "--reduce-plan", plan_path, "--plan-file", REDUCED_PLAN, "--reduce-seconds", text,
            "--check-reduced", "--preconditions-by-cases", "--result", result_file(REDUCER)};
}

bool reduced_plan_checked(const common::Result& result)
{
    return result.status == common::result_status::PLAN && result.checked;
}

bool read_reduced_plan(const Translation& translation, const std::string& path, std::vector<std::string>& forms)
{
    std::vector<common::PlanStep> steps;
    if (!common::read_plan_file(path, steps))
        return false;
    forms.clear();
    for (const common::PlanStep& step : steps) {
        std::string form = translation.form(step.text);
        // One step without a form fails the whole plan; `forms` then holds only the steps before
        // it and must not be used.
        if (form.empty())
            return false;
        forms.push_back(std::move(form));
    }
    return true;
}

}  // namespace confplan
