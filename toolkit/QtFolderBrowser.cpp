#include "toolkit/QtFolderBrowser.h"

#include <QFileDialog>

FolderChoice QtFolderBrowser::browseForFolder(const QString& prompt) {
    const QString path =
        QFileDialog::getExistingDirectory(nullptr, prompt, QString(), QFileDialog::ShowDirsOnly);
    return {!path.isEmpty(), path};
}
