/*
 * Decides by type whether an object fits a variable. The constructor follows the declared parent
 * links to their end once, giving each declared type its full ancestor set. type_qualifies then
 * only looks up the wanted types in the sets of the object's own types.
 */
#include "pddl/type_hierarchy.h"

#include <cctype>
#include <vector>

namespace pddl {

bool is_object_type(const std::string& name)
{
    // The length test also keeps the index below within "OBJECT".
    if (name.size() != 6)
        return false;
    for (std::size_t i = 0; i < name.size(); ++i)
        if (std::toupper(static_cast<unsigned char>(name[i])) != "OBJECT"[i])
            return false;
    return true;
}

TypeHierarchy::TypeHierarchy(const pDomain& domain)
    : m_typing(domain.m_requirements.m_has_adl || domain.m_requirements.m_has_typing)
{
    // A multimap, since one type may be declared under several parents. Links to object are
    // dropped because type_qualifies accepts object before it consults ancestors.
    std::multimap<std::string, std::string> parents;
    for (const Type& t : domain.m_types)
        if (t.m_has_parent && !is_object_type(t.m_parent) && t.m_parent != t.m_name)
            parents.emplace(t.m_name, t.m_parent);
    for (const Type& t : domain.m_types) {
        // With truck under vehicle and vehicle under thing, truck gets {truck, vehicle, thing}.
        common::StringList& anc = m_type_ancestors[t.m_name];
        std::vector<std::string> todo{t.m_name};
        while (!todo.empty()) {
            std::string name = std::move(todo.back());
            todo.pop_back();
            if (!anc.insert(name).second)
                continue;  // seen already; also stops on cyclic declarations
            auto range = parents.equal_range(name);
            for (auto it = range.first; it != range.second; ++it)
                todo.push_back(it->second);
        }
    }
}

bool TypeHierarchy::type_qualifies(const Term& obj, const Term& var) const
{
    if (!m_typing)
        return true;
    const std::list<std::string>& wanted = var.m_written_types;
    if (wanted.empty())
        return true;
    for (const std::string& t : wanted)
        if (is_object_type(t))
            return true;
    for (const Type& own : obj.m_types) {
        auto anc = m_type_ancestors.find(own.m_name);
        for (const std::string& t : wanted) {
            // A type that was never declared has no ancestor set and matches only its own exact
            // name.
            const bool hit = anc == m_type_ancestors.end() ? t == own.m_name : anc->second.count(t) != 0;
            if (hit)
                return true;
        }
    }
    return false;
}

}  // namespace pddl
