#pragma once

#include "naming/FoldedTable.h"

#include <QStringView>

#include <vector>

// A byte of state for each name, found by the exact name. The names stand one after another
// in one buffer, so that adding a name allocates nothing of its own, and a look-up mostly
// reads one slot of the table.
class NameStates {
public:
    void reserve(qsizetype count);

    // The state of name; a name not yet known is added with state 0. The reference holds
    // until the next call.
    quint8& operator[](QStringView name);

private:
    struct Entry {
        qsizetype at = 0;  // in m_text
        qsizetype size = 0;
        quint8 state = 0;
    };

    QStringView nameOf(qsizetype item) const;

    FoldedTable m_table;
    std::vector<Entry> m_entries;
    std::vector<char16_t> m_text;
};
