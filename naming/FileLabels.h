#pragma once

#include "platform/DateFormats.h"
#include "platform/FileSystem.h"

#include <QHash>
#include <QString>

#include <optional>
#include <utility>

// The date and size labels of files, each made once and shared. The files of one folder share
// few days, and often follow one another with the same day or length; the labels depend on
// nothing else, and making one costs more than looking it up.
class FileLabels {
public:
    explicit FileLabels(DateFormats formats) : m_formats(std::move(formats)) {}

    const QString& date(const LocalDateTime& lastModified);
    const QString& size(qint64 length);

private:
    DateFormats m_formats;
    QHash<qint64, QString> m_dates;   // by Julian day
    std::optional<qint64> m_lastDay;  // none before the first file
    QString m_lastDate;
    std::optional<qint64> m_lastLength;
    QString m_lastSize;
};
