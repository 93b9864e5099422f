#pragma once

#include "naming/FoldedName.h"
#include "naming/FoldedTable.h"

#include <QString>
#include <QStringList>

#include <vector>

// How the names of an index stand to one name.
struct NameMatch {
    bool exact = false;     // the name itself is there
    bool caseOnly = false;  // another name differs from it only in letter case
    // Another name is the same text once case-folded and normalised, and normalising is
    // needed to tell. Only looked for when caseOnly is false.
    bool form = false;
};

// The names of a folder, found by their exact spelling, their letter case and their
// normalised form.
class NameIndex {
public:
    void reserve(qsizetype count);
    void add(const QString& name);
    bool isEmpty() const { return m_byCase.isEmpty(); }

    // except is a name that does not count as another one (a rename's own current name),
    // else the name itself.
    NameMatch match(const QString& name, const FoldedKey& key, const QString& except) const;

private:
    // The distinct spellings that share a key text.
    struct Spellings {
        QString text;  // what the table finds them by
        QStringList spellings;

        bool hasOtherThan(const QString& name, const QString& except) const;
    };

    static void addTo(FoldedTable& table, std::vector<Spellings>& groups, const QString& text,
                      const FoldedKey& key, const QString& name);
    static bool hasOther(const FoldedTable& table, const std::vector<Spellings>& groups,
                         const QString& text, const FoldedKey& key, const QString& name,
                         const QString& except);

    FoldedTable m_byCase;
    std::vector<Spellings> m_caseGroups;
    // Only the names that normalising changes, by their normalised form. A name it leaves
    // alone is found in m_byCase by its folded text, which is then its normalised form too.
    FoldedTable m_byForm;
    std::vector<Spellings> m_formGroups;
};
