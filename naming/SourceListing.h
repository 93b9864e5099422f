#pragma once

#include "naming/FileLabels.h"
#include "platform/DateFormats.h"
#include "platform/FileSystem.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QTypeInfo>

#include <optional>

// One file of the source folder, looked at once, with the labels its names are composed
// from. The labels do not depend on the naming options, so a change of options only
// composes the names again.
struct ListedFile {
    QString name;  // as the file system has it, for the file operations
    // The text the new name is composed from: the name, or its code page 932 reading when the
    // name is not UTF-8; null when it reads as neither.
    QString text;
    std::optional<FileDetails> details;  // none when the file could not be looked at
    FileError error = FileError::None;   // why it could not
    QString dateLabel;
    QString sizeLabel;
    // The sub-folder it stands in, relative to the source folder and with its separator at
    // the end; empty in the source folder itself. Shared by the files of one folder.
    QString folder;
};
// Moved in memory as a whole when a list of them grows: a tree's walk appends 100,000 and more.
Q_DECLARE_TYPEINFO(ListedFile, Q_RELOCATABLE_TYPE);

// What a listing saw of each folder it read, by the folder's path below the source (see
// ListedFile::folder): a rename's destination is its source, and a plan made from the listing
// need not read each folder again.
using SeenFolders = QHash<QString, FolderLook>;

// The files of folder in the order of FileSystem::listFiles, each with the details it had as the
// folder was read. *listingError, when given, tells why the folder could not be listed, else
// None. Nothing stays open after it, so that the drive can be unmounted while the plan is on
// screen.
QList<ListedFile> gatherListing(FileSystem& files, const QString& folder,
                                const DateFormats& formats, FileError* listingError);

// The same with labels shared over many folders, as a walk of a tree lists them; *subfolders
// receives the folder's sub-folders (FolderListing::folders), and *look, when given, the
// folder's look (FileSystem::lookAtFolder) from the same reading.
QList<ListedFile> gatherListing(FileSystem& files, const QString& folder, FileLabels& labels,
                                FileError* listingError, QStringList* subfolders,
                                FolderLook* look = nullptr);
