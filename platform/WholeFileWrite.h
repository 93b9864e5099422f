#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// Writes bytes as the whole file at path, through a temporary file in the same folder that is
// renamed into place, so that a failed write (a full disk, a read-only folder) leaves whatever
// stood at the name as it was. A file there is replaced and keeps its permissions; a link to
// one has its target replaced and stays a link; a folder is refused. Gives the system's words
// for what went wrong, or nothing when the file was written.
std::optional<QString> writeWholeFile(const QString& path, const QByteArray& bytes);
