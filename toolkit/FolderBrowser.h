#pragma once

#include <QString>

// What the folder browser gave back: a cancel, or a confirmed item with its file-system
// path, which is empty for an item that is not a file-system folder.
struct FolderChoice {
    bool confirmed = false;
    QString path;
};

// The folder browser, opened without an owner window.
class FolderBrowser {
public:
    virtual ~FolderBrowser() = default;
    // Blocks until the user answers; prompt is shown as the instruction. It opens at
    // startFolder, or at the user's home folder when that is empty.
    virtual FolderChoice browseForFolder(const QString& prompt, const QString& startFolder) = 0;
};
