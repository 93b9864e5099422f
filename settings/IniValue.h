#pragma once

#include <QString>

// Reading and writing one value of a profile file, the operations the settings store is built
// on. The file form is that of ProfileFile.

// The value of key in section of the file at path, or the empty text when the file, the
// section or the key is missing or the file cannot be read. The value comes back whole:
// bufferSize is accepted for the callers' sake but cuts nothing.
QString ReadIniValue(const QString& section, const QString& key, int bufferSize,
                     const QString& path);

// The characters before the first NUL, or the whole text when it holds none.
QString TrimAtNul(const QString& text);

// Writes value under key in section of the file at path, creating the key, the section and
// the file as needed, through a temporary file that replaces the old one. Returns "1", or "0"
// when nothing was written (the folder or the file cannot be written, the disk is full, the
// file exists but cannot be read, a name the file form cannot hold); the old file is then
// unchanged.
QString WriteIniValue(const QString& section, const QString& key, const QString& value,
                      const QString& path);
