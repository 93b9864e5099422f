#pragma once

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QStringList>
#include <QTime>

#include <optional>

// Why a file operation was refused.
enum class FileError {
    None,
    NotFound,
    AccessDenied,
    AlreadyExists,
    NoSpace,
    NameTooLong,
    NotAFolder,
    IsALink,
    Other,
};

// A wall-clock date and time in the local time zone, as the file system reports it.
struct LocalDateTime {
    QDate date;
    QTime time;
};

struct FileDetails {
    LocalDateTime lastModified;
    qint64 length = 0;
};

// The files of one folder, read once.
struct FolderListing {
    FileError error = FileError::None;
    QStringList names;  // plain file names without folder
};

// Identifies a folder on its device, so that two spellings of one folder compare equal.
struct FolderIdentity {
    quint64 device = 0;
    quint64 inode = 0;
    friend bool operator==(const FolderIdentity&, const FolderIdentity&) = default;
};

// The file system as the batch run needs it. Paths are full paths in the platform's form.
class FileSystem {
public:
    virtual ~FileSystem() = default;

    // Regular files (and links to them) whose names do not begin with "."; sub-folders
    // and hidden files are left out. Sorted by name case-insensitively, ties broken by
    // the exact name, so that runs are repeatable.
    virtual FolderListing listFiles(const QString& folder) = 0;

    virtual std::optional<FolderIdentity> folderIdentity(const QString& folder) = 0;

    // Last-modified local time and length of a file, in one look-up.
    virtual std::optional<FileDetails> details(const QString& path, FileError* error) = 0;

    // Creates or replaces the file and writes content; the file is closed on return.
    virtual FileError writeFile(const QString& path, const QByteArray& content) = 0;

    // Renames within the file system; never replaces an existing file.
    virtual FileError renameNoReplace(const QString& from, const QString& to) = 0;
};

// The folder separator that joins a folder path and a file name.
inline constexpr QChar kFolderSeparator = u'/';
