#include "naming/SourceListing.h"

#include "naming/NameComposition.h"
#include "platform/FileNameText.h"

#include <QHash>
#include <QScopeGuard>

QList<ListedFile> gatherListing(FileSystem& files, const QString& folder,
                                const DateFormats& formats, FileError* listingError) {
    const FolderListing listing = files.listFiles(folder);
    const auto released = qScopeGuard([&files] { files.releaseFolders(); });
    if (listingError != nullptr) *listingError = listing.error;
    const QString prefix = withFolderSeparator(folder);

    QList<ListedFile> gathered;
    gathered.reserve(listing.names.size());
    // Files of one folder share few days, and the date label depends on nothing else.
    QHash<qint64, QString> dateLabels;
    for (const QString& name : listing.names) {
        ListedFile& file = gathered.emplace_back();
        file.name = name;
        file.text = filenametext::readable(name).value_or(QString());
        file.details = files.details(prefix + name, &file.error);
        if (!file.details) continue;
        if (!file.details->regular) {
            file.details.reset();
            file.error = FileError::NotARegularFile;
            continue;
        }
        const QDate day = file.details->lastModified.date;
        auto label = dateLabels.find(day.toJulianDay());
        if (label == dateLabels.end())
            label = dateLabels.insert(day.toJulianDay(),
                                      DateLabel(file.details->lastModified, formats));
        file.dateLabel = *label;
        file.sizeLabel = SizeLabel(file.details->length);
    }
    return gathered;
}
