#include "naming/SourceListing.h"

#include "naming/NameComposition.h"
#include "platform/FileNameText.h"

#include <QHash>
#include <QScopeGuard>

#include <optional>
#include <utility>

namespace {

// The labels of one folder's files, each made once and shared. Files of one folder share few
// days, and often follow one another with the same day or length; the labels depend on
// nothing else.
class FolderLabels {
public:
    explicit FolderLabels(const DateFormats& formats) : m_formats(formats) {}

    const QString& date(const LocalDateTime& lastModified) {
        const qint64 day = lastModified.date.toJulianDay();
        if (day != m_lastDay) {
            auto label = m_dates.find(day);
            if (label == m_dates.end())
                label = m_dates.insert(day, DateLabel(lastModified, m_formats));
            m_lastDay = day;
            m_lastDate = *label;
        }
        return m_lastDate;
    }

    const QString& size(qint64 length) {
        if (length != m_lastLength) {
            m_lastLength = length;
            m_lastSize = SizeLabel(length);
        }
        return m_lastSize;
    }

private:
    const DateFormats& m_formats;
    QHash<qint64, QString> m_dates;
    std::optional<qint64> m_lastDay;  // none before the first file
    QString m_lastDate;
    std::optional<qint64> m_lastLength;
    QString m_lastSize;
};

}  // namespace

QList<ListedFile> gatherListing(FileSystem& files, const QString& folder,
                                const DateFormats& formats, FileError* listingError) {
    FolderListing listing = files.listFilesWithDetails(folder);
    const auto released = qScopeGuard([&files] { files.releaseFolders(); });
    if (listingError != nullptr) *listingError = listing.error;

    QList<ListedFile> gathered;
    gathered.reserve(listing.names.size());
    FolderLabels labels(formats);
    for (qsizetype i = 0; i < listing.names.size(); ++i) {
        ListedFile& file = gathered.emplace_back();
        QString& name = listing.names[i];
        file.text = filenametext::readable(name).value_or(QString());
        file.name = std::move(name);
        file.details = listing.details[i];
        file.dateLabel = labels.date(file.details->lastModified);
        file.sizeLabel = labels.size(file.details->length);
    }
    return gathered;
}
