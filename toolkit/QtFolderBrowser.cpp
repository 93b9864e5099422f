/*
 * Asks with Qt's directory dialog and treats the empty path it returns on cancel as not confirmed.
 */
#include "toolkit/QtFolderBrowser.h"

#include <QDir>
#include <QFileDialog>

FolderChoice QtFolderBrowser::browseForFolder(const QString& prompt, const QString& startFolder) {
    const QString start = startFolder.isEmpty() ? QDir::homePath() : startFolder;
    const QString path =
        QFileDialog::getExistingDirectory(nullptr, prompt, start, QFileDialog::ShowDirsOnly);
    return {!path.isEmpty(), path};
}
