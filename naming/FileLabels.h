#pragma once

#include "platform/DateFormats.h"
#include "platform/FileSystem.h"

#include <QString>

#include <optional>
#include <utility>
#include <vector>

// The date and size labels of files, each made once and shared. The files of one folder share
// few days, and often follow one another with the same day or length; the labels depend on
// nothing else, and making one costs more than looking it up.
class FileLabels {
public:
    explicit FileLabels(DateFormats formats) : m_formats(std::move(formats)) {}

    const QString& date(const LocalDateTime& lastModified);
    const QString& size(qint64 length);

private:
    struct DayLabel {
        std::optional<qint64> day;  // Julian day; none before the first
        QString label;
    };
    // By the low bits of the day: eleven years of consecutive days, each in a place of its own,
    // and sorted files met day after day touch neighbouring places.
    static constexpr size_t kDays = 4096;

    DateFormats m_formats;
    std::vector<DayLabel> m_dates = std::vector<DayLabel>(kDays);
    std::optional<qint64> m_lastLength;  // none before the first file
    QString m_lastSize;
};
