/*
 * Turns one reading of a folder into ListedFile entries. Names and details arrive as parallel
 * lists and are joined by index. The labels come from a FileLabels that is either made for a
 * single call or passed in and shared by a walk over many folders.
 */
#include "naming/SourceListing.h"

#include "naming/FileLabels.h"
#include "platform/FileNameText.h"

#include <utility>

QList<ListedFile> gatherListing(FileSystem& files, const QString& folder,
                                const DateFormats& formats, FileError* listingError) {
    FileLabels labels(formats);
    return gatherListing(files, folder, labels, listingError, nullptr);
}

QList<ListedFile> gatherListing(FileSystem& files, const QString& folder, FileLabels& labels,
                                FileError* listingError, QStringList* subfolders,
                                FolderLook* look) {
    FolderListing listing =
        look != nullptr ? files.listAndLookAt(folder, *look) : files.listFilesWithDetails(folder);
    if (listingError != nullptr) *listingError = listing.error;
    if (subfolders != nullptr) *subfolders = std::move(listing.folders);

    QList<ListedFile> gathered;
    gathered.reserve(listing.names.size());
    for (qsizetype i = 0; i < listing.names.size(); ++i) {
        ListedFile& file = gathered.emplace_back();
        QString& name = listing.names[i];
        file.text = filenametext::readable(name).value_or(QString());
        // Moved only after readable has taken the text from it: the other order would leave text
        // to be read from a moved-from name.
        file.name = std::move(name);
        file.details = listing.details[i];
        file.dateLabel = labels.date(file.details->lastModified);
        file.sizeLabel = labels.size(file.details->length);
    }
    return gathered;
}
