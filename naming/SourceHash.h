#pragma once

#include "platform/FileSystem.h"

#include <QByteArray>

#include <functional>
#include <optional>

// The SHA-256 of the file at path in lower-case hex, read whole. read is told the bytes of
// each piece as it comes and ends the reading by giving false: then, and when the file cannot
// be read (*error says why), there is no hash.
std::optional<QByteArray> sourceHash(FileSystem& files, const FilePath& path,
                                     const std::function<bool(qint64)>& read, FileError* error);
