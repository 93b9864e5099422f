#pragma once

#include <QString>

#include <memory>

// An exclusive lock on a file that every process can test (flock): a run holds its journal's
// for its whole life, an undo for its own. It goes with its object, or with the process.
class FileLock {
public:
    enum class Outcome { Locked, Busy, Missing, Failed };

    // Locks an existing file without waiting; nullptr when another holds it (Busy) or it
    // cannot be opened.
    static std::unique_ptr<FileLock> tryLock(const QString& path, Outcome* outcome);

    // Locks path, created when missing, waiting while another holds it: for short spells
    // such as starting a run.
    static std::unique_ptr<FileLock> wait(const QString& path);

    // Whether some open file, in this process or another, holds the lock of path now.
    static bool isHeld(const QString& path);

    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

private:
    explicit FileLock(int fd) : m_fd(fd) {}
    int m_fd;
};
