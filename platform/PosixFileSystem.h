#pragma once

#include "platform/FileSystem.h"

#include <QByteArray>

#include <array>

class PosixFileSystem : public FileSystem {
public:
    PosixFileSystem() = default;
    ~PosixFileSystem() override;
    PosixFileSystem(const PosixFileSystem&) = delete;
    PosixFileSystem& operator=(const PosixFileSystem&) = delete;

    FolderListing listFiles(const QString& folder) override;
    std::optional<FolderIdentity> folderIdentity(const QString& folder) override;
    std::optional<FileDetails> details(const QString& path, FileError* error) override;
    FileError writeFile(const QString& path, const QByteArray& content) override;
    FileError renameNoReplace(const QString& from, const QString& to) override;

private:
    // A path split into an open folder and the name within it.
    struct Resolved {
        int folderFd;
        QByteArray name;
    };

    // The last folders used stay open, so that a run over one folder does not make the
    // kernel walk the whole path for every file. A listing starts afresh, so that a folder
    // replaced between two runs is opened anew.
    Resolved resolve(const QString& path);
    void forgetFolders();

    struct OpenFolder {
        QByteArray path;
        int fd = -1;
    };
    std::array<OpenFolder, 2> m_folders;
    size_t m_nextFolder = 0;
};
