#pragma once

#include "platform/FileSystem.h"

#include <QString>

#include <optional>

// The device and inode of the folder at path, following links; none when it is no folder.
std::optional<FolderIdentity> folderIdentityOf(const QString& folder);
