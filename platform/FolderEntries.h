#pragma once

#include <sys/types.h>

// The entries of an open folder, read from the kernel a block at a time into a buffer of its
// own: no allocation and no look-up of the folder itself, which a walk over thousands of
// folders would otherwise pay for each. "." and ".." come as any other entry.
class FolderEntries {
public:
    explicit FolderEntries(int folderFd) : m_fd(folderFd) {}
    FolderEntries(const FolderEntries&) = delete;
    FolderEntries& operator=(const FolderEntries&) = delete;

    struct Entry {
        const char* name;    // valid until the next call
        unsigned char type;  // a DT_ value, DT_UNKNOWN where the file system does not say
    };

    // The next entry; false at the end and on an error.
    bool next(Entry* entry);
    // The errno of the read that failed, or 0.
    int error() const { return m_error; }

private:
    int m_fd;
    int m_error = 0;
    ssize_t m_filled = 0;
    ssize_t m_at = 0;
    alignas(8) char m_block[32 * 1024];
};
