#include "platform/ProgramFolder.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

QString joinFileName(const QString& folder, const QString& name) {
    if (folder.endsWith(u'/')) return folder + name;
    return folder + u'/' + name;
}

}  // namespace

QString programFolder() {
    return QCoreApplication::applicationDirPath();
}

QString settingsFilePath() {
    return settingsFilePath(programFolder(),
                            QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation));
}

QString settingsFilePath(const QString& programFolder, const QString& configFolder) {
    const QString fileName = QStringLiteral("Brindle.ini");
    // Decided by the folder alone: writing a probe file would write something at start.
    const QFileInfo folder(programFolder);
    if (folder.isDir() && folder.isWritable()) return joinFileName(programFolder, fileName);
    return joinFileName(configFolder, fileName);
}
