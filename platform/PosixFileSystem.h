#pragma once

#include "platform/FileSystem.h"

class PosixFileSystem : public FileSystem {
public:
    FolderListing listFiles(const QString& folder) override;
    std::optional<FolderIdentity> folderIdentity(const QString& folder) override;
    std::optional<FileDetails> details(const QString& path, FileError* error) override;
    FileError writeFile(const QString& path, const QByteArray& content) override;
    FileError renameNoReplace(const QString& from, const QString& to) override;
};
