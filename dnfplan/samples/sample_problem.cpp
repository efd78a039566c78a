#include "dnfplan/samples/sample_problem.h"

#include <algorithm>
#include <tuple>

namespace dnf {

namespace {

// One way an action is executable in a complete state: the literals that
// must hold.
using Choice = LiteralList;

// Every choice of the action in one state: an executability condition, with
// one literal falsifying each impossibility condition. Empty when some
// impossibility condition always holds. Beyond MAX_COMBINATIONS only the
// first are kept, and `all` is cleared.
std::vector<Choice> choices_of(const Action& action, bool& all)
{
    std::vector<Choice> choices{{}};
    if (!action.get_execs().empty())
        choices = action.get_execs();
    for (const LiteralList& c : action.get_imposs()) {
        std::vector<Choice> next;
        for (const Choice& choice : choices) {
            for (Literal l : c) {
                next.push_back(choice);
                next.back().push_back(complement(l));
            }
        }
        choices = std::move(next);
        if (choices.size() > MAX_COMBINATIONS) {
            choices.resize(MAX_COMBINATIONS);
            all = false;
        }
    }
    return choices;
}

// Whether two effects of the action may make one fluent true and false at
// once: opposite heads with conditions that do not exclude each other.
bool may_conflict(const Action& action)
{
    std::vector<std::tuple<std::uint32_t, Literal, std::size_t>> heads;  // fluent, literal, effect
    const EffectList& effects = *action.get_effects();
    for (std::size_t k = 0; k < effects.size(); ++k)
        for (Literal h : effects[k].get_head())
            heads.emplace_back(h / 2, h, k);
    std::sort(heads.begin(), heads.end());
    auto exclusive = [&](std::size_t a, std::size_t b) {
        const LiteralList& x = effects[a].get_body();
        const LiteralList& y = effects[b].get_body();
        return std::any_of(x.begin(), x.end(),
                           [&](Literal l) { return std::find(y.begin(), y.end(), complement(l)) != y.end(); });
    };
    for (std::size_t i = 0; i < heads.size(); ++i)
        for (std::size_t j = i + 1; j < heads.size() && std::get<0>(heads[j]) == std::get<0>(heads[i]); ++j)
            if (std::get<1>(heads[j]) != std::get<1>(heads[i]) && !exclusive(std::get<2>(heads[i]), std::get<2>(heads[j])))
                return true;
    return false;
}

}  // namespace

bool build_sample_problem(const Domain& domain, const std::vector<CompleteState>& sample, TagProblem& problem)
{
    const std::size_t width = domain.get_literal_count();
    const std::size_t copies = sample.size();
    auto in = [width](std::size_t c, Literal l) { return static_cast<Fluent>(c * width + l); };
    bool exact = true;

    std::vector<Fluent> init;
    for (std::size_t c = 0; c < copies; ++c)
        for (std::size_t f = 0; f < width / 2; ++f)
            init.push_back(in(c, static_cast<Literal>(2 * f + (sample[c][f] ? 0 : 1))));

    std::vector<TagAction> actions;
    const ActionList& domain_actions = *domain.get_actions();
    for (std::size_t a = 0; a < domain_actions.size(); ++a) {
        const Action& action = domain_actions[a];
        exact = exact && !may_conflict(action);
        TagAction compiled;
        compiled.action = a;
        for (std::size_t c = 0; c < copies; ++c) {
            for (const Effect& e : *action.get_effects()) {
                TagEffect effect;
                for (Literal l : e.get_body())
                    effect.when.push_back(in(c, l));
                for (Literal h : e.get_head()) {
                    effect.add.push_back(in(c, h));
                    effect.del.push_back(in(c, complement(h)));
                }
                compiled.effects.push_back(std::move(effect));
            }
        }
        const std::vector<Choice> choices = choices_of(action, exact);
        // Combinations of choices over the copies, as a number in base |choices|.
        double combinations = 1;
        for (std::size_t c = 0; c < copies; ++c)
            combinations *= static_cast<double>(choices.size());
        const bool all = combinations <= static_cast<double>(MAX_COMBINATIONS);
        exact = exact && all;
        const std::size_t count = all ? static_cast<std::size_t>(combinations) : choices.size();
        for (std::size_t n = 0; n < count; ++n) {
            TagAction next = compiled;
            std::size_t rest = n;
            for (std::size_t c = 0; c < copies; ++c) {
                const Choice& choice = choices[all ? rest % choices.size() : n];
                rest /= choices.size();
                for (Literal l : choice)
                    next.pre.push_back(in(c, l));
            }
            std::sort(next.pre.begin(), next.pre.end());
            next.pre.erase(std::unique(next.pre.begin(), next.pre.end()), next.pre.end());
            actions.push_back(std::move(next));
        }
    }

    std::vector<FluentList> goal;
    for (std::size_t c = 0; c < copies; ++c) {
        for (const Literals& clause : *domain.get_gd()) {
            goal.emplace_back();
            for (Literal l : clause)
                goal.back().push_back(in(c, l));
        }
    }
    problem.build_plain(copies * width, std::move(init), std::move(actions), std::move(goal));
    return exact;
}

}  // namespace dnf
