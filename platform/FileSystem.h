#pragma once

#include "platform/FileNameText.h"

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <QTime>

#include <functional>
#include <limits>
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
    NotARegularFile,
    TooLarge,
    NotEmpty,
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
    bool regular = true;  // a regular file, or a link to one
};

// What stands at a name, seen without following a link.
enum class EntryKind { Missing, RegularFile, Folder, Link, Special };

struct Entry {
    EntryKind kind = EntryKind::Missing;
    qint64 length = 0;
    qint64 modified = 0;  // ns since the epoch
};

// How a replacement treats the file it puts in place, besides keeping the old one's mode.
struct Replacement {
    std::optional<qint64> modified;  // its modification time, ns since the epoch
    bool durable = false;            // on the disk before it takes the old one's place
};

// The files of one folder, read once.
struct FolderListing {
    FileError error = FileError::None;
    QStringList names;           // plain file names without folder
    QList<FileDetails> details;  // of each name, when they were asked for
    // With the details, the sub-folders that a walk of a whole medium enters, in the same
    // order: names that do not begin with ".", neither links nor another file system.
    QStringList folders;
};

// Identifies a folder on its device, so that two spellings of one folder compare equal.
struct FolderIdentity {
    quint64 device = 0;
    quint64 inode = 0;
    friend bool operator==(const FolderIdentity&, const FolderIdentity&) = default;
};

// What a plan needs to know of a folder that names go into.
struct FolderLook {
    std::optional<FolderIdentity> identity;  // none: no folder there
    QStringList names;                       // as entryNames() gives them
    bool foldsNames = false;                 // as foldsNames() tells, of a folder there
    std::optional<int> maxNameBytes;         // as maxNameBytes() tells
};

// A file's path as its folder, with the separator at its end, and its name: most callers hold
// the two apart, and a run that reaches thousands of names in one folder need not join and
// split them again for each. A full path splits at its last separator. It views the texts
// it is made from, so it lives only as a call's argument.
struct FilePath {
    FilePath(QStringView folder, QStringView name) : folder(folder), name(name) {}
    // Implicit, so that a full path serves wherever a file's path is asked for.
    FilePath(const QString& path);
    QString joined() const { return folder.toString() + name; }

    QStringView folder;  // empty for a bare name
    QStringView name;
};

// The file system as the batch run and its undo need it. Paths are in the platform's form.
// No operation follows a link at its target name or blocks on a pipe.
class FileSystem {
public:
    virtual ~FileSystem() = default;

    // Regular files (and links to them) whose names do not begin with "."; sub-folders
    // and hidden files are left out. Sorted by name case-insensitively, ties broken by
    // the exact name, so that runs are repeatable.
    virtual FolderListing listFiles(const QString& folder) = 0;

    // The same files with their details, each looked up as the folder is read: a snapshot,
    // cheaper than a look-up per name afterwards. A file that vanishes meanwhile is left out.
    // The folder's sub-folders come in the same pass. Unlike listFiles(), it holds nothing
    // and leaves the folders held as they are.
    virtual FolderListing listFilesWithDetails(const QString& folder) = 0;

    // From now until releaseFolders(), the folders of the paths used stay open: each
    // operation then looks up one name instead of walking the whole path, and acts in the
    // folder first reached at that path, even when another one takes its place, for as long
    // as it stays open (how many stay open is the implementation's choice). listFiles()
    // holds its folder as well. A run holds its folders from start to end.
    virtual void holdFolders() = 0;

    // Lets go of every folder held, so that their drives can be unmounted.
    virtual void releaseFolders() = 0;

    // Every name in a folder, hidden ones and sub-folders included, unsorted; empty when
    // the folder cannot be read.
    virtual QStringList entryNames(const QString& folder) = 0;

    virtual std::optional<FolderIdentity> folderIdentity(const QString& folder) = 0;

    // The longest file name, in bytes, that the folder's file system stores; none when it
    // does not say.
    virtual std::optional<int> maxNameBytes(const QString& folder) = 0;

    // Whether the folder's file system takes names that differ only in letter case or
    // Unicode form for one and the same name.
    virtual bool foldsNames(const QString& folder) = 0;

    // The four above at once; an implementation may open the folder once for all of them.
    virtual FolderLook lookAtFolder(const QString& folder) {
        FolderLook look;
        look.identity = folderIdentity(folder);
        look.names = entryNames(folder);
        look.foldsNames = look.identity && foldsNames(folder);
        look.maxNameBytes = maxNameBytes(folder);
        return look;
    }

    // listFilesWithDetails() and lookAtFolder() of one folder, for a rename, whose destination
    // is the folder it lists; an implementation may read the folder once for both.
    virtual FolderListing listAndLookAt(const QString& folder, FolderLook& look) {
        FolderListing listing = listFilesWithDetails(folder);
        look = lookAtFolder(folder);
        return listing;
    }

    // The label of the volume that holds the folder; none when it has none.
    virtual std::optional<QString> volumeLabel(const QString& folder) = 0;

    // Last-modified local time, length and kind of a file, following a link, in one look-up.
    virtual std::optional<FileDetails> details(const FilePath& path, FileError* error) = 0;

    virtual Entry entry(const FilePath& path) = 0;

    // The bytes of a regular file, at most limit of them (TooLarge beyond).
    virtual std::optional<QByteArray> readFile(const FilePath& path, qint64 limit,
                                               FileError* error) = 0;

    // The bytes of a regular file, or of the one a link leads to, however large, handed to
    // chunk a piece at a time until it returns false or the file ends. This fallback reads the
    // file whole; a real file system reads it in pieces.
    virtual FileError readInChunks(const FilePath& path,
                                   const std::function<bool(QByteArrayView)>& chunk) {
        FileError error = FileError::None;
        const std::optional<QByteArray> bytes =
            readFile(path, std::numeric_limits<qint64>::max(), &error);
        if (bytes) chunk(*bytes);
        return error;
    }

    // Creates a file that must not exist yet and writes content. When the write fails, the
    // new file is removed again: no empty or half-written file is left.
    virtual FileError createFile(const FilePath& path, const QByteArray& content) = 0;

    // Replaces an existing regular file whole: content goes to temporaryName in the same
    // folder, which is then renamed over path, so a failure leaves the old file as it was.
    virtual FileError replaceFile(const FilePath& path, const QString& temporaryName,
                                  const QByteArray& content, const Replacement& how) = 0;

    // replaceFile in two halves, so that a run can write many replacements, make its
    // journal durable once, and then put them all in place. The first writes content to
    // temporaryName beside the regular file at path, with its mode.
    virtual FileError writeReplacement(const FilePath& path, const QString& temporaryName,
                                       const QByteArray& content) = 0;
    // The second renames it over path, unless path is no longer the file it was when before
    // was looked at (kind, length and modification time); the temporary file goes either way.
    virtual FileError commitReplacement(const FilePath& path, const QString& temporaryName,
                                        const Entry& before) = 0;

    // Creates a folder that must not exist yet.
    virtual FileError makeFolder(const FilePath& path) = 0;

    // Removes a folder only while it is empty (NotEmpty otherwise).
    virtual FileError removeEmptyFolder(const FilePath& path) = 0;

    // Removes a file or a link (never a folder).
    virtual FileError removeFile(const FilePath& path) = 0;

    // Renames within the file system; never replaces an existing file.
    virtual FileError renameNoReplace(const FilePath& from, const FilePath& to) = 0;

    // The system's own words for the last failure of this thread that came back as
    // FileError::Other, for a message that has no better ones; empty when it has none.
    virtual QString lastOtherErrorText() const = 0;
};

// The folder separator that joins a folder path and a file name.
inline constexpr QChar kFolderSeparator = u'/';

// A folder with its separator at the end, ready for a name. An empty folder stays empty
// rather than becoming the root.
inline QString withFolderSeparator(const QString& folder) {
    return folder.isEmpty() || folder.endsWith(kFolderSeparator) ? folder
                                                                 : folder + kFolderSeparator;
}

inline FilePath::FilePath(const QString& path) {
    const qsizetype slash = filenametext::lastIndexOfUnit(path, kFolderSeparator.unicode());
    folder = QStringView(path).first(slash + 1);
    name = QStringView(path).sliced(slash + 1);
}
