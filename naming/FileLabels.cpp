#include "naming/FileLabels.h"

#include "naming/NameComposition.h"

const QString& FileLabels::date(const LocalDateTime& lastModified) {
    const qint64 day = lastModified.date.toJulianDay();
    if (day != m_lastDay) {
        auto label = m_dates.find(day);
        if (label == m_dates.end()) label = m_dates.insert(day, DateLabel(lastModified, m_formats));
        m_lastDay = day;
        m_lastDate = *label;
    }
    return m_lastDate;
}

const QString& FileLabels::size(qint64 length) {
    if (length != m_lastLength) {
        m_lastLength = length;
        m_lastSize = SizeLabel(length);
    }
    return m_lastSize;
}
