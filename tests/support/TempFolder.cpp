/*
 * Makes a temporary folder for a test, fills and reads it, and deletes the tree at the end. Text
 * names go through Qt's file classes, byte names straight to POSIX calls. Most failures are
 * reported with ADD_FAILURE, which marks the test as failed but lets it run on.
 */
#include "tests/support/TempFolder.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

namespace {

// Removes path and, for a folder, everything in it, by bytes and without following links; a
// folder is made writable first, so that what a test locked can go too.
void removeTree(const QByteArray& path) {
    // Describes a link itself, not its target, so a link to a folder is unlinked below and the
    // folder it points to stays untouched.
    struct stat st {};
    if (::lstat(path.constData(), &st) != 0) return;
    if (!S_ISDIR(st.st_mode)) {
        ::unlink(path.constData());
        return;
    }
    ::chmod(path.constData(), 0700);
    if (DIR* dir = ::opendir(path.constData())) {
        while (const dirent* entry = ::readdir(dir)) {
            // Following "." would recurse without end, and ".." would climb out and delete the
            // parent folder.
            if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0)
                continue;
            removeTree(path + '/' + entry->d_name);
        }
        ::closedir(dir);
    }
    ::rmdir(path.constData());
}

}  // namespace

TempFolder::TempFolder() : m_path(m_dir.path()) {
    if (!m_dir.isValid()) ADD_FAILURE() << "cannot create a temporary folder";
    // The destructor does the removal instead, through removeTree.
    m_dir.setAutoRemove(false);
}

TempFolder::~TempFolder() {
    // Without a valid folder there is nothing to remove.
    if (m_dir.isValid()) removeTree(QFile::encodeName(m_path));
}

QString TempFolder::filePath(const QString& name) const {
    return m_path + u'/' + name;
}

QString TempFolder::addFile(const QString& name, const QByteArray& content) {
    QFile file(filePath(name));
    // Opening for writing empties a file that already exists. A short write counts as a failure,
    // and the path is returned even then.
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
        ADD_FAILURE() << "cannot write " << name.toStdString();
    return file.fileName();
}

QByteArray TempFolder::read(const QString& name) const {
    QFile file(filePath(name));
    // A failed read returns the same empty bytes as an empty file; only the recorded failure tells
    // them apart.
    if (!file.open(QIODevice::ReadOnly)) {
        ADD_FAILURE() << "cannot read " << name.toStdString();
        return {};
    }
    return file.readAll();
}

bool TempFolder::exists(const QString& name) const {
    return QFile::exists(filePath(name));
}

QStringList TempFolder::entries() const {
    return QDir(m_path).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                                  QDir::Name);
}

void TempFolder::addFileNamed(const QByteArray& name, const QByteArray& content) {
    const QByteArray path = m_dir.path().toUtf8() + '/' + name;
    // Unlike addFile, this refuses a name that is already taken.
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL, 0644);
    // A failed open skips the write. Empty content passes, as 0 bytes written equals size 0.
    const bool written = fd >= 0 && ::write(fd, content.constData(), size_t(content.size())) ==
                                        ssize_t(content.size());
    if (fd >= 0) ::close(fd);
    // Printed as hex because the name may not be valid text: the byte 0xFF shows as ff.
    if (!written) ADD_FAILURE() << "cannot write " << name.toHex().toStdString();
}

QList<QByteArray> TempFolder::entryBytes() const {
    QList<QByteArray> names;
    DIR* dir = ::opendir(m_dir.path().toUtf8().constData());
    // A folder that cannot be opened gives an empty list and records no failure.
    if (dir == nullptr) return names;
    while (const dirent* entry = ::readdir(dir))
        if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0)
            names.append(QByteArray(entry->d_name));
    ::closedir(dir);
    // readdir promises no order, so sorting lets tests compare whole lists.
    std::sort(names.begin(), names.end());
    return names;
}
