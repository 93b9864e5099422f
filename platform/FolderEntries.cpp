/*
 * Walks the records of one getdents64 block at a time, with m_at at the next record and m_filled
 * at the end of the bytes read.
 */
#include "platform/FolderEntries.h"

#include <dirent.h>

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace {

// The record that getdents64 fills in, as the kernel lays it out.
struct KernelEntry {
    std::uint64_t inode;
    std::int64_t offset;
    unsigned short length;
    unsigned char type;
    char name[1];
};

}  // namespace

bool FolderEntries::next(Entry* entry) {
    if (m_at >= m_filled) {
        // A failed read is final: later calls return false without asking the kernel again.
        if (m_error != 0) return false;
        ssize_t filled;
        do {
            filled = ::getdents64(m_fd, m_block, sizeof m_block);
        } while (filled < 0 && errno == EINTR);
        if (filled <= 0) {
            if (filled < 0) m_error = errno;
            m_filled = m_at = 0;
            return false;
        }
        m_filled = filled;
        m_at = 0;
    }
    const char* record = m_block + m_at;
    unsigned short length;
    std::memcpy(&length, record + offsetof(KernelEntry, length), sizeof length);
    entry->type = static_cast<unsigned char>(record[offsetof(KernelEntry, type)]);
    entry->name = record + offsetof(KernelEntry, name);
    // Records differ in length with their names, so the step is the record's own length, not the
    // struct's size.
    m_at += length;
    return true;
}
