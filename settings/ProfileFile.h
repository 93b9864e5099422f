#pragma once

#include "settings/ProfileEncoding.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringView>

#include <optional>

// A profile (INI) file held in memory as its lines, read and written as the Windows profile
// functions do: code page 932 text, or UTF-8 or UTF-16 after a byte-order mark, or UTF-8
// without one (see ProfileEncoding.h), kept in the file's own encoding; sections and keys matched
// without regard to ASCII letter case; blanks (space, tab, vertical tab, form feed, the end-of-file
// mark 0x1A) around names and values ignored; one pair of enclosing quotation marks stripped from a
// value. A change rewrites one line or adds lines; every other line keeps its bytes and its line
// end. Added lines end with CR LF, or with LF or CR when every line of the file ends so.
//
// Values holding line breaks are written in an escaped one-line form (see ProfileFile.cpp), so
// that no value can make or hide another line of the file.
class ProfileFile {
public:
    // Files larger than this are not read, and so never rewritten.
    static constexpr qint64 maxFileSize = 32 * 1024 * 1024;

    // An empty file, as for one that does not exist yet.
    ProfileFile() = default;

    static ProfileFile fromBytes(const QByteArray& bytes);

    // A missing file reads as an empty one; nothing when the path exists but cannot be read
    // (no permission, not a regular file, larger than maxFileSize).
    static std::optional<ProfileFile> load(const QString& path);

    // The value of key in the first section named section, or the empty text when either is
    // missing. The whole value: there is no length limit. Cut at its first NUL.
    QString value(QStringView section, QStringView key) const;

    // Replaces the key's line where it stands (keeping the key's spelling), or adds the key at
    // the end of its section, or adds the section at the end of the file. A key that already
    // reads as value keeps its line as it is. The value is cut at its first NUL. Returns false,
    // changing nothing, for a section or key that the file form cannot hold (empty key, line
    // breaks, "=" in a key, "]" in a section name).
    bool setValue(QStringView section, QStringView key, QStringView value);

    QByteArray toBytes() const;

    // Writes the whole file through a temporary file in the same folder that is renamed into
    // place, so that a failed write (read-only folder, full disk) leaves the old file intact.
    // Refuses, writing nothing, a file larger than maxFileSize, which load would not read.
    // The new file keeps the old one's mode, owner and group; when it cannot keep them, the
    // old file stays. A read-only file (no write permission for its
    // owner) is not written, whoever runs the program.
    bool save(const QString& path) const;

    // save() when the bytes differ from before or nothing is at path yet, making the folder
    // when it is missing; an unchanged file is left untouched, its date too.
    bool saveChanged(const QString& path, const QByteArray& before) const;

private:
    struct Line {
        enum class Kind { Other, Section, Key };

        QByteArray content;  // in the file's encoding, without its line end
        QByteArray end;      // CR LF, LF, CR, or empty for a last line without one
        Kind kind = Kind::Other;
        QString name;           // section name or key, trimmed
        qsizetype equals = -1;  // byte offset of the "=" of a key line
    };

    Line makeLine(QByteArray content, QByteArray end) const;
    bool isBlankLine(const Line& line) const;
    QString valueOf(const Line& keyLine) const;
    qsizetype findSection(QStringView section) const;
    qsizetype sectionEnd(qsizetype header) const;
    qsizetype findKey(qsizetype header, QStringView key) const;

    ProfileEncoding m_encoding;
    QList<Line> m_lines;
    QByteArray m_tail;     // the odd last byte of a UTF-16 file, half a code unit, kept at the end
    QByteArray m_lineEnd;  // the end of every line of the file, when all end alike
};
