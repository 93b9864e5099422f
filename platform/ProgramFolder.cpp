#include "platform/ProgramFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

QString joinFileName(const QString& folder, const QString& name) {
    if (folder.endsWith(u'/')) return folder + name;
    return folder + u'/' + name;
}

// Where the system's package manager puts programs, or any folder named bin, where an install
// puts them (cmake --install --prefix ~/.local). Its folders are writable to the superuser or
// to the user, but settings written there would be shared by every user or left behind when the
// program goes; only a copy run from where it was built keeps them beside it.
bool isInstalledProgramFolder(const QString& folder) {
    const QString path = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    if (QFileInfo(path).fileName() == u"bin") return true;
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
    if (folder.isDir() && folder.isWritable() && !isInstalledProgramFolder(programFolder))
        return joinFileName(programFolder, fileName);
    return joinFileName(configFolder, fileName);
}
