/*
 * Serves labels from small caches, so a returned reference keeps its text only until a later call
 * refills that place.
 */
#include "naming/FileLabels.h"

#include "naming/NameComposition.h"

const QString& FileLabels::date(const LocalDateTime& lastModified) {
    const qint64 day = lastModified.date.toJulianDay();
    DayLabel& known = m_dates[size_t(day) % kDays];
    // Days 4096 apart share a place, and the later one replaces the label.
    if (known.day != day) {
        known.label = DateLabel(lastModified, m_formats);
        known.day = day;
    }
    return known.label;
}

const QString& FileLabels::size(qint64 length) {
    if (length != m_lastLength) {
        m_lastLength = length;
        m_lastSize = SizeLabel(length);
    }
    return m_lastSize;
}
