#pragma once

#include "form/FormValues.h"
#include "naming/NameOptions.h"
#include "naming/SourceListing.h"
#include "platform/FileSystem.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// What a walk of a whole medium leaves out, besides hidden folders, links to folders and
// other file systems mounted inside it.
struct TreeRules {
    QStringList excludedNames;              // glob patterns of folder names
    std::optional<FolderIdentity> skipped;  // the destination, when it lies inside the source
};

// A sub-folder the walk could not read, relative to the source folder.
struct UnreadFolder {
    QString folder;
    FileError error = FileError::None;
};

// The files of folder and of every folder below it: each folder's files in listing order, then
// its sub-folders in the same order, depth first, so that runs are repeatable. *listingError
// tells why folder itself could not be listed; a sub-folder that cannot be read goes into
// *unread and the walk goes on. *seen, when given, receives the look of each folder read.
QList<ListedFile> gatherTree(FileSystem& files, const QString& folder, const DateFormats& formats,
                             const TreeRules& rules, FileError* listingError,
                             QList<UnreadFolder>* unread, SeenFolders* seen = nullptr);

// The source of a run, plan or preview as values ask for it: the source folder alone, or with
// サブフォルダも含める its whole tree, leaving out the destination of dummies. A rename gives
// *seen, when asked for, the look of each folder read, for readDestination.
QList<ListedFile> gatherSource(FileSystem& files, const FormValues& values, NameMode mode,
                               const DateFormats& formats, FileError* listingError,
                               QList<UnreadFolder>* unread, SeenFolders* seen = nullptr);
