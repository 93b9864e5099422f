#pragma once

#include "toolkit/FolderBrowser.h"

// The folder browser on QFileDialog. It offers file-system folders only, so a confirmed
// choice always has a path.
class QtFolderBrowser : public FolderBrowser {
public:
    FolderChoice browseForFolder(const QString& prompt, const QString& startFolder) override;
};
