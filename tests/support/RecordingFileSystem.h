/*
 * Forwards each call to one PosixFileSystem and returns its answer unchanged, so tests work on
 * real files. The two listing calls and readFile also write to a log before they forward, which
 * means that attempts that fail are logged as well. Derived fakes override single calls and reach
 * the real ones through this class. Nothing here empties the logs.
 */
#pragma once

#include "platform/PosixFileSystem.h"

#include <QStringList>

// The real file system, keeping the folders it listed and the paths whose bytes it read.
class RecordingFileSystem : public FileSystem {
public:
    // In call order with repeats kept, so a test can tell a folder listed twice from one listed
    // once.
    QStringList listed;
    QStringList read;

    FolderListing listFiles(const QString& folder) override {
        listed << folder;
        return m_files.listFiles(folder);
    }
    // Shares the log with listFiles, so the log does not tell which of the two was called.
    FolderListing listFilesWithDetails(const QString& folder) override {
        listed << folder;
        return m_files.listFilesWithDetails(folder);
    }
    void holdFolders() override { m_files.holdFolders(); }
    void releaseFolders() override { m_files.releaseFolders(); }
    // Not logged, although it reads a folder too. FoldingFileSystem calls it for its name lookups,
    // and those would otherwise swamp the listings a test wants to count.
    QStringList entryNames(const QString& folder) override { return m_files.entryNames(folder); }
    std::optional<FolderIdentity> folderIdentity(const QString& folder) override {
        return m_files.folderIdentity(folder);
    }
    std::optional<int> maxNameBytes(const QString& folder) override {
        return m_files.maxNameBytes(folder);
    }
    // An override in a derived class changes what callers of this object are told, not what
    // m_files works out for itself.
    bool foldsNames(const QString& folder) override { return m_files.foldsNames(folder); }
    std::optional<QString> volumeLabel(const QString& folder) override {
        return m_files.volumeLabel(folder);
    }
    std::optional<FileDetails> details(const FilePath& path, FileError* error) override {
        return m_files.details(path, error);
    }
    Entry entry(const FilePath& path) override { return m_files.entry(path); }
    std::optional<QByteArray> readFile(const FilePath& path, qint64 limit,
                                       FileError* error) override {
        // Logs the name it was handed: under FoldingFileSystem that is the spelling of the entry
        // found, not the one the caller used.
        read << path.joined();
        return m_files.readFile(path, limit, error);
    }
    FileError createFile(const FilePath& path, const QByteArray& content) override {
        return m_files.createFile(path, content);
    }
    // Steps that m_files takes inside this call do not come back through the overrides here, so
    // they leave no trace in the logs.
    FileError replaceFile(const FilePath& path, const QString& temporaryName,
                          const QByteArray& content, const Replacement& how) override {
        return m_files.replaceFile(path, temporaryName, content, how);
    }
    FileError writeReplacement(const FilePath& path, const QString& temporaryName,
                               const QByteArray& content) override {
        return m_files.writeReplacement(path, temporaryName, content);
    }
    FileError commitReplacement(const FilePath& path, const QString& temporaryName,
                                const Entry& before) override {
        return m_files.commitReplacement(path, temporaryName, before);
    }
    FileError makeFolder(const FilePath& path) override { return m_files.makeFolder(path); }
    FileError removeEmptyFolder(const FilePath& path) override {
        return m_files.removeEmptyFolder(path);
    }
    FileError removeFile(const FilePath& path) override { return m_files.removeFile(path); }
    FileError renameNoReplace(const FilePath& from, const FilePath& to) override {
        return m_files.renameNoReplace(from, to);
    }
    QString lastOtherErrorText() const override { return m_files.lastOtherErrorText(); }

private:
    // One object serves all calls, so holdFolders, releaseFolders and lastOtherErrorText act on
    // the same state as the file operations between them.
    PosixFileSystem m_files;
};
