/*
 * A failed stat counts as no folder, so an unreachable path and a missing one look alike to
 * callers.
 */
#include "platform/FolderIdentityOf.h"

#include "platform/FileNameText.h"

#include <sys/stat.h>

std::optional<FolderIdentity> folderIdentityOf(const QString& folder) {
    struct stat st {};
    if (::stat(filenametext::toBytes(folder).constData(), &st) != 0 || !S_ISDIR(st.st_mode))
        return std::nullopt;
    return FolderIdentity{quint64(st.st_dev), quint64(st.st_ino)};
}
