/*
 * Groups names by their case-folded text and, where normalising changes that text, a second time
 * by the normalised form. Each table stores positions in its own vector of groups, and each group
 * keeps the distinct spellings that share its text. A match looks for the case group first and
 * turns to the normalised form only when no other spelling was found there.
 */
#include "naming/NameIndex.h"

#include <algorithm>

namespace {

// How a table of groups names each of its items.
template <typename Groups>
auto textsOf(const Groups& groups) {
    return [&groups](qsizetype group) { return QStringView(groups[std::size_t(group)].text); };
}

}  // namespace

bool NameIndex::Spellings::hasOtherThan(const QString& name, const QString& except) const {
    // With spellings "A.txt" and "a.txt", asking for "a.txt" except "A.txt" gives false: a rename
    // that only changes case does not clash with itself.
    return std::any_of(spellings.cbegin(), spellings.cend(), [&](const QString& spelling) {
        return spelling != name && spelling != except;
    });
}

void NameIndex::reserve(qsizetype count) {
    m_byCase.reserve(count);
    m_caseGroups.reserve(std::size_t(count));
}

void NameIndex::add(const QString& name) {
    const FoldedKey key = foldedKey(name);
    addTo(m_byCase, m_caseGroups, name, key, name);
    const QString form = normalisedForm(name, key);
    // The group is found by the form but lists the name as spelt, so that match can tell it from
    // the name asked about.
    if (!form.isNull()) addTo(m_byForm, m_formGroups, form, foldedKey(form), name);
}

void NameIndex::addTo(FoldedTable& table, std::vector<Spellings>& groups, const QString& text,
                      const FoldedKey& key, const QString& name) {
    // The table records the next free position as the item, so the push_back below must follow at
    // once or positions and groups no longer agree.
    const qsizetype found = table.findOrAdd(text, key, qsizetype(groups.size()), textsOf(groups));
    if (found < 0) {
        groups.push_back({text, {name}});
        return;
    }
    QStringList& spellings = groups[std::size_t(found)].spellings;
    if (!spellings.contains(name)) spellings.append(name);
}

bool NameIndex::hasOther(const FoldedTable& table, const std::vector<Spellings>& groups,
                         const QString& text, const FoldedKey& key, const QString& name,
                         const QString& except) {
    const qsizetype found = table.find(text, key, textsOf(groups));
    return found >= 0 && groups[std::size_t(found)].hasOtherThan(name, except);
}

NameMatch NameIndex::match(const QString& name, const FoldedKey& key, const QString& except) const {
    NameMatch result;
    const qsizetype sameCase = m_byCase.find(name, key, textsOf(m_caseGroups));
    if (sameCase >= 0) {
        const Spellings& group = m_caseGroups[std::size_t(sameCase)];
        result.exact = group.spellings.contains(name);
        result.caseOnly = group.hasOtherThan(name, except);
        // Leaving here keeps form false and saves the normalising.
        if (result.caseOnly) return result;
    }
    // A name that normalising changes stands in m_byForm under its normalised form, one that
    // it leaves alone in m_byCase under its folded text.
    const QString form = normalisedForm(name, key);
    if (form.isNull()) {
        result.form =
            !m_byForm.isEmpty() && hasOther(m_byForm, m_formGroups, name, key, name, except);
    } else {
        const FoldedKey formKey = foldedKey(form);
        // Both tables are needed: a decomposed name may meet another decomposed one in m_byForm,
        // or its composed twin, which normalising leaves alone, in m_byCase.
        result.form = hasOther(m_byForm, m_formGroups, form, formKey, name, except) ||
                      hasOther(m_byCase, m_caseGroups, form, formKey, name, except);
    }
    return result;
}
