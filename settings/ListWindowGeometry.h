#pragma once

#include <QRect>
#include <QString>

#include <optional>

// The list window's place and size, kept in a section of the settings file of its own
// (ListWindowSection: Left, Top, Width and Height, in device-independent pixels), so that
// files without it read as before.

// None when the file has no such section or a key does not read as a number, or the size is
// not positive.
std::optional<QRect> loadListWindowGeometry(const QString& iniPath);

// Writes the four keys with a single replace, or nothing when they already read so. False
// when the file cannot be read or written.
bool saveListWindowGeometry(const QRect& geometry, const QString& iniPath);
