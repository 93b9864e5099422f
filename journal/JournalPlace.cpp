/*
 * Checks, without creating anything, whether the journal folder can be tried, and returns a
 * message for the user if not.
 */
#include "journal/JournalPlace.h"

#include <QDir>
#include <QFileInfo>

std::optional<QString> journalPlaceProblem(const QString& folder) {
    const auto absolute = [](const char* variable) {
        // An unset or relative variable fails here.
        return QDir::isAbsolutePath(qEnvironmentVariable(variable));
    };
    if (!absolute("XDG_STATE_HOME") && !absolute("HOME"))
        return QStringLiteral(
            "実行の記録を置く場所がありません。XDG_STATE_HOME か HOME を設定してください。");
    // The nearest part of the path that exists must be a folder.
    for (QString path = QDir::cleanPath(folder); !path.isEmpty() && path != u"/";
         path = QFileInfo(path).path()) {
        const QFileInfo part(path);
        // A symbolic link to nothing does not exist for QFileInfo yet takes up the name, so it
        // stops the climb.
        if (!part.exists() && !part.isSymLink()) continue;
        if (part.isDir()) return std::nullopt;
        return QStringLiteral(
                   "実行の記録のフォルダを作れません。フォルダではないものがあります: %1")
            .arg(path);
    }
    return std::nullopt;
}
