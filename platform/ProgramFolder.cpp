#include "platform/ProgramFolder.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

QString joinFileName(const QString& folder, const QString& name) {
    if (folder.endsWith(u'/')) return folder + name;
    return folder + u'/' + name;
}

// Where the system's package manager puts programs. Its folders are writable to the
// superuser, but settings written there would be shared by every user and left behind
// when the package goes.
bool isSystemProgramFolder(const QString& folder) {
    const QString path = QFileInfo(folder).absoluteFilePath();
    for (const QLatin1StringView root : {QLatin1StringView("/usr"), QLatin1StringView("/bin"),
                                         QLatin1StringView("/sbin"), QLatin1StringView("/opt")})
        if (path == root || path.startsWith(root + u'/')) return true;
    return false;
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
    if (folder.isDir() && folder.isWritable() && !isSystemProgramFolder(programFolder))
        return joinFileName(programFolder, fileName);
    return joinFileName(configFolder, fileName);
}
