#include "settings/IniValue.h"

#include "settings/ProfileFile.h"

QString ReadIniValue(const QString& section, const QString& key, int bufferSize,
                     const QString& path) {
    Q_UNUSED(bufferSize)
    const std::optional<ProfileFile> file = ProfileFile::load(path);
    return file ? file->value(section, key) : QString();
}

QString TrimAtNul(const QString& text) {
    const qsizetype nul = text.indexOf(QChar(u'\0'));
    return nul < 0 ? text : text.left(nul);
}

QString WriteIniValue(const QString& section, const QString& key, const QString& value,
                      const QString& path) {
    // A file that exists but cannot be read is never replaced by one holding only this key.
    std::optional<ProfileFile> file = ProfileFile::load(path);
    const bool written = file && file->setValue(section, key, value) && file->save(path);
    return written ? QStringLiteral("1") : QStringLiteral("0");
}
