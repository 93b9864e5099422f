#include "naming/NameStates.h"

#include <QHash>

void NameStates::reserve(qsizetype count) {
    // Room for names of a typical length, so that the text is seldom moved as it grows; pages
    // that no name reaches are never touched.
    constexpr qsizetype kTypicalLength = 48;
    m_table.reserve(count);
    m_entries.reserve(std::size_t(count));
    m_text.reserve(std::size_t(count * kTypicalLength));
}

quint8& NameStates::operator[](QStringView name) {
    // Seeded per process, as QHash is, so that no folder's names can be chosen to make the
    // look-ups slow.
    const auto hash = quint32(qHash(name, QHashSeed::globalSeed()));
    const auto item = qsizetype(m_entries.size());
    const qsizetype found =
        m_table.findOrAddWhere(hash, item, [&](qsizetype other) { return nameOf(other) == name; });
    if (found >= 0) return m_entries[std::size_t(found)].state;
    m_entries.push_back({qsizetype(m_text.size()), name.size(), 0});
    m_text.insert(m_text.end(), name.utf16(), name.utf16() + name.size());
    return m_entries.back().state;
}

QStringView NameStates::nameOf(qsizetype item) const {
    const Entry& entry = m_entries[std::size_t(item)];
    return QStringView(m_text.data() + entry.at, entry.size);
}
