#include "settings/ProfileFile.h"

#include "platform/FileOwner.h"
#include "settings/AsciiCase.h"
#include "settings/IniValue.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {

// What the profile functions skip around names and values; 0x1A is the DOS end-of-file mark.
bool isBlank(char16_t c) {
    return c == u' ' || c == u'\t' || c == u'\v' || c == u'\f' || c == u'\x1A';
}

QStringView trimBlanks(QStringView text) {
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isBlank(text[begin].unicode())) ++begin;
    while (end > begin && isBlank(text[end - 1].unicode())) --end;
    return text.sliced(begin, end - begin);
}

// What reading makes of the text behind "=": blanks at both ends dropped, then one pair of
// matching quotation marks.
QStringView readForm(QStringView text) {
    text = trimBlanks(text);
    if (text.size() >= 2 && (text.front() == u'"' || text.front() == u'\'') &&
        text.back() == text.front())
        text = text.sliced(1, text.size() - 2);
    return text;
}

// The escape for values that hold line breaks (in practice only the comment).
//
// A value that holds CR or LF is written as
//     "\:<body>"
// a double quotation mark, the marker "\:", the body, and a closing quotation mark, where the
// body is the value with "\" written as "\\", CR as "\r" and LF as "\n". The line then holds
// no line break, so no line of the value can become a key or a section. The quotation marks,
// which reading strips, keep blanks at the ends of the value. On reading, a value that starts
// with the marker (after blanks and quotation marks are stripped) is unescaped; a "\" before
// any other character stays as it is.
//
// Every other value is written exactly as before: the marker never starts a folder path, so a
// one-line value is escaped only in the unlikely case that it would itself read as starting
// with the marker, which keeps it from being misread.
const QString escapeMarker = QStringLiteral("\\:");

QString lineForm(QStringView value) {
    const bool needsEscape =
        value.contains(u'\r') || value.contains(u'\n') || readForm(value).startsWith(escapeMarker);
    if (!needsEscape) return value.toString();
    QString line = u'"' + escapeMarker;
    line.reserve(value.size() * 2 + 4);
    for (QChar c : value) {
        if (c == u'\\')
            line += QStringLiteral("\\\\");
        else if (c == u'\r')
            line += QStringLiteral("\\r");
        else if (c == u'\n')
            line += QStringLiteral("\\n");
        else
            line += c;
    }
    line += u'"';
    return line;
}

QString valueFromLine(QStringView line) {
    const QStringView text = readForm(line);
    if (!text.startsWith(escapeMarker)) return text.toString();
    QString value;
    value.reserve(text.size());
    for (qsizetype i = escapeMarker.size(); i < text.size(); ++i) {
        const QChar c = text[i];
        const QChar next = i + 1 < text.size() ? text[i + 1] : QChar();
        if (c == u'\\' && (next == u'\\' || next == u'r' || next == u'n')) {
            value += next == u'r' ? QChar(u'\r') : next == u'n' ? QChar(u'\n') : QChar(u'\\');
            ++i;
        } else {
            value += c;
        }
    }
    return value;
}

}  // namespace

ProfileFile ProfileFile::fromBytes(const QByteArray& bytes) {
    ProfileFile file;
    file.m_encoding = ProfileEncoding::detect(bytes);
    const ProfileEncoding& encoding = file.m_encoding;
    const qsizetype unit = encoding.unitSize();
    qsizetype start = encoding.byteOrderMark().size();
    // An odd byte at the end of a UTF-16 file belongs to no line.
    const qsizetype size = bytes.size() - (bytes.size() - start) % unit;
    file.m_tail = bytes.sliced(size);
    const QByteArrayView lines = QByteArrayView(bytes).first(size);
    const auto isUnit = [&](qsizetype at, char16_t c) {
        return at < size && encoding.unitAt(bytes, at) == c;
    };
    // CR and LF are never part of another character, so lines split on their code units.
    QByteArray onlyEnd;  // the one line end of every line so far
    bool mixedEnds = false;
    while (start < size) {
        const qsizetype stop = encoding.lineBreak(lines, start);
        qsizetype next = stop;
        if (next < size)
            next += isUnit(next, u'\r') && isUnit(next + unit, u'\n') ? 2 * unit : unit;
        Line line =
            file.makeLine(bytes.sliced(start, stop - start), bytes.sliced(stop, next - stop));
        if (!line.end.isEmpty()) {
            mixedEnds = mixedEnds || (!onlyEnd.isEmpty() && onlyEnd != line.end);
            onlyEnd = line.end;
        }
        file.m_lines.append(std::move(line));
        start = next;
    }
    // Added lines end as the file's own do: an editor on Linux writes LF alone.
    if (!mixedEnds) file.m_lineEnd = onlyEnd;
    return file;
}

std::optional<ProfileFile> ProfileFile::load(const QString& path) {
    const QFileInfo info(path);
    if (!info.exists()) return ProfileFile();
    if (!info.isFile() || info.size() > maxFileSize) return std::nullopt;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    const QByteArray bytes = file.read(maxFileSize + 1);
    if (file.error() != QFileDevice::NoError || bytes.size() > maxFileSize) return std::nullopt;
    return fromBytes(bytes);
}

QString ProfileFile::value(QStringView section, QStringView key) const {
    const qsizetype header = findSection(trimBlanks(section));
    if (header < 0) return {};
    const qsizetype line = findKey(header, trimBlanks(key));
    return line < 0 ? QString() : valueOf(m_lines[line]);
}

bool ProfileFile::setValue(QStringView sectionName, QStringView keyName, QStringView value) {
    // Cut at NUL as a C string would be, and trimmed as reading trims names.
    const QString sectionText = TrimAtNul(sectionName.toString());
    const QString keyText = TrimAtNul(keyName.toString());
    const QStringView section = trimBlanks(sectionText);
    const QStringView key = trimBlanks(keyText);
    const auto hasLineBreak = [](QStringView text) {
        return text.contains(u'\r') || text.contains(u'\n');
    };
    if (key.isEmpty() || key.startsWith(u'[') || key.contains(u'=') || hasLineBreak(key) ||
        section.contains(u']') || hasLineBreak(section))
        return false;

    const QString text = TrimAtNul(value.toString());
    const QByteArray valueBytes = m_encoding.encode(lineForm(text));
    // CR LF, as Windows writes, unless every line of the file ends alike in another way.
    const QByteArray crLf = m_lineEnd.isEmpty() ? m_encoding.encode(u"\r\n") : m_lineEnd;
    const auto keyLine = [&] {
        return makeLine(m_encoding.encode(QString(key + u'=')) + valueBytes, crLf);
    };
    const qsizetype header = findSection(section);
    if (header < 0) {
        if (!m_lines.isEmpty() && m_lines.back().end.isEmpty()) m_lines.back().end = crLf;
        m_lines.append(makeLine(m_encoding.encode(QString(u'[' + section + u']')), crLf));
        m_lines.append(keyLine());
        return true;
    }
    const qsizetype existing = findKey(header, key);
    if (existing >= 0) {
        Line& line = m_lines[existing];
        // A value that reads the same keeps its line, blanks and quotation marks included.
        if (valueOf(line) != text)
            line.content = line.content.left(line.equals + m_encoding.unitSize()) + valueBytes;
        return true;
    }
    // After the section's last line that is not blank, so that blank lines before the next
    // section stay where they are.
    qsizetype last = sectionEnd(header) - 1;
    while (last > header && isBlankLine(m_lines[last])) --last;
    if (m_lines[last].end.isEmpty()) m_lines[last].end = crLf;
    m_lines.insert(last + 1, keyLine());
    return true;
}

QByteArray ProfileFile::toBytes() const {
    const QByteArrayView bom = m_encoding.byteOrderMark();
    QByteArray bytes;
    qsizetype size = bom.size() + m_tail.size();
    for (const Line& line : m_lines) size += line.content.size() + line.end.size();
    bytes.reserve(size);
    bytes += bom;
    for (const Line& line : m_lines) {
        bytes += line.content;
        bytes += line.end;
    }
    bytes += m_tail;
    return bytes;
}

bool ProfileFile::saveChanged(const QString& path, const QByteArray& before) const {
    if (toBytes() == before && QFileInfo::exists(path)) return true;
    const QString folder = QFileInfo(path).absolutePath();
    if (!QFileInfo::exists(folder)) QDir().mkpath(folder);
    return save(path);
}

bool ProfileFile::save(const QString& path) const {
    // Only the mode bits: the per-user flags would give root's access to the owner.
    constexpr QFileDevice::Permissions modeBits =
        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
        QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
        QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    const QFileInfo old(path);
    const QFileDevice::Permissions mode = old.permissions() & modeBits;
    // Windows refuses to write a read-only profile file, and so do we, also when running as
    // root, whom access checks let write anything.
    if (old.exists() && !mode.testFlag(QFileDevice::WriteOwner)) return false;
    const QByteArray bytes = toBytes();
    // A file the reader would refuse would lose every setting at the next start.
    if (bytes.size() > maxFileSize) return false;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return false;
    // The new file is the writer's: one sudo must not make the owner's file root's, and a file
    // that cannot stay its owner's (another user's in a shared folder) is not replaced.
    if (old.exists() && (!file.setPermissions(mode) ||
                         !setFileOwner(int(file.handle()), old.ownerId(), old.groupId()))) {
        file.cancelWriting();
        return false;
    }
    // The explicit flush matters: commit() renames the temporary file into place even when
    // its own final flush wrote the buffer only in part (a full disk), leaving a torn file.
    if (file.write(bytes) != bytes.size() || !file.flush()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

ProfileFile::Line ProfileFile::makeLine(QByteArray content, QByteArray end) const {
    Line line;
    line.content = std::move(content);
    line.end = std::move(end);
    const qsizetype size = line.content.size();
    qsizetype first = 0;
    while (first < size && isBlank(m_encoding.unitAt(line.content, first)))
        first += m_encoding.unitSize();
    // A line whose text begins with "[" and holds a "]" is a section line, even with "=" in it.
    // Only the decoded text tells where "]" is: in code page 932 it can be a trail byte.
    if (first < size && m_encoding.unitAt(line.content, first) == u'[') {
        const QString text = m_encoding.decode(line.content);
        const QStringView trimmed = trimBlanks(text);
        const qsizetype close = trimmed.indexOf(u']');
        if (close > 0) {
            line.kind = Line::Kind::Section;
            line.name = trimBlanks(trimmed.sliced(1, close - 1)).toString();
            return line;
        }
    }
    line.equals = m_encoding.indexOf(line.content, u'=');
    if (line.equals >= 0) {
        line.kind = Line::Kind::Key;
        line.name = trimBlanks(m_encoding.decode(QByteArrayView(line.content).first(line.equals)))
                        .toString();
    }
    return line;
}

bool ProfileFile::isBlankLine(const Line& line) const {
    for (qsizetype i = 0; i < line.content.size(); i += m_encoding.unitSize())
        if (!isBlank(m_encoding.unitAt(line.content, i))) return false;
    return true;
}

QString ProfileFile::valueOf(const Line& keyLine) const {
    const QByteArrayView text =
        QByteArrayView(keyLine.content).sliced(keyLine.equals + m_encoding.unitSize());
    return TrimAtNul(valueFromLine(m_encoding.decode(text)));
}

qsizetype ProfileFile::findSection(QStringView section) const {
    for (qsizetype i = 0; i < m_lines.size(); ++i)
        if (m_lines[i].kind == Line::Kind::Section &&
            equalsIgnoringAsciiCase(m_lines[i].name, section))
            return i;
    return -1;
}

qsizetype ProfileFile::sectionEnd(qsizetype header) const {
    qsizetype end = header + 1;
    while (end < m_lines.size() && m_lines[end].kind != Line::Kind::Section) ++end;
    return end;
}

qsizetype ProfileFile::findKey(qsizetype header, QStringView key) const {
    const qsizetype end = sectionEnd(header);
    for (qsizetype i = header + 1; i < end; ++i)
        if (m_lines[i].kind == Line::Kind::Key && equalsIgnoringAsciiCase(m_lines[i].name, key))
            return i;
    return -1;
}
