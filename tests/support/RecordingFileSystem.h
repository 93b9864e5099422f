#pragma once

#include "platform/PosixFileSystem.h"

#include <QStringList>

// The real file system, keeping the folders it listed and the paths whose bytes it read.
class RecordingFileSystem : public FileSystem {
public:
    QStringList listed;
    QStringList read;

    FolderListing listFiles(const QString& folder) override {
        listed << folder;
        return m_files.listFiles(folder);
    }
    FolderListing listFilesWithDetails(const QString& folder) override {
        listed << folder;
        return m_files.listFilesWithDetails(folder);
    }
    void holdFolders() override { m_files.holdFolders(); }
    void releaseFolders() override { m_files.releaseFolders(); }
    QStringList entryNames(const QString& folder) override { return m_files.entryNames(folder); }
    std::optional<FolderIdentity> folderIdentity(const QString& folder) override {
        return m_files.folderIdentity(folder);
    }
    std::optional<int> maxNameBytes(const QString& folder) override {
        return m_files.maxNameBytes(folder);
    }
    std::optional<FileDetails> details(const QString& path, FileError* error) override {
        return m_files.details(path, error);
    }
    Entry entry(const QString& path) override { return m_files.entry(path); }
    std::optional<QByteArray> readFile(const QString& path, qint64 limit,
                                       FileError* error) override {
        read << path;
        return m_files.readFile(path, limit, error);
    }
    FileError createFile(const QString& path, const QByteArray& content) override {
        return m_files.createFile(path, content);
    }
    FileError replaceFile(const QString& path, const QString& temporaryName,
                          const QByteArray& content) override {
        return m_files.replaceFile(path, temporaryName, content);
    }
    FileError removeFile(const QString& path) override { return m_files.removeFile(path); }
    FileError renameNoReplace(const QString& from, const QString& to) override {
        return m_files.renameNoReplace(from, to);
    }

private:
    PosixFileSystem m_files;
};
