#pragma once

#include "platform/FileSystem.h"

#include <QByteArray>
#include <QString>

#include <memory>

// A new file that only grows, for records that must reach the file before the step they
// describe. Appends are copies into a shared mapping of space reserved ahead, so they cost
// no system call each and survive the process being killed at any moment; what follows the
// last record until close() is zero bytes. Reserving the space up front means a full disk is
// reported by append(), never by a fault on a mapped page. The file is locked (flock) from its
// creation to close(), so that other processes can tell that its writer lives.
class AppendOnlyFile {
public:
    // Creates path, which must not exist yet; nullptr with *error set when that fails.
    static std::unique_ptr<AppendOnlyFile> create(const QString& path, FileError* error);

    ~AppendOnlyFile();
    AppendOnlyFile(const AppendOnlyFile&) = delete;
    AppendOnlyFile& operator=(const AppendOnlyFile&) = delete;

    FileError append(const QByteArray& bytes);

    // Puts what was appended so far on the disk, not only in the page cache, and with the
    // first call the file's entry in its folder as well: a power loss then keeps it.
    FileError sync();

    // Cuts the reserve off and closes the file.
    FileError close();

    // Removes the file, then closes it: no other process sees it unlocked before it goes.
    FileError discard();

private:
    AppendOnlyFile(int fd, QString path) : m_fd(fd), m_path(std::move(path)) {}
    FileError reserve(qint64 needed);

    int m_fd = -1;
    QString m_path;
    bool m_folderSynced = false;
    qint64 m_synced = 0;
    char* m_map = nullptr;
    qint64 m_reserved = 0;
    qint64 m_filled = 0;  // written with zeros up to here
    qint64 m_used = 0;
};
