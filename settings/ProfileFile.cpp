#include "settings/ProfileFile.h"

#include "platform/CodePage932.h"
#include "settings/IniValue.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {

const QByteArray utf8Bom = QByteArrayLiteral("\xEF\xBB\xBF");
const QByteArray crLf = QByteArrayLiteral("\r\n");

bool isBlank(QChar c) {
    return c == u' ' || c == u'\t';
}

QStringView trimBlanks(QStringView text) {
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isBlank(text[begin])) ++begin;
    while (end > begin && isBlank(text[end - 1])) --end;
    return text.sliced(begin, end - begin);
}

bool isBlankLine(QByteArrayView content) {
    for (char c : content)
        if (c != ' ' && c != '\t') return false;
    return true;
}

QChar asciiLower(QChar c) {
    return c >= u'A' && c <= u'Z' ? QChar(c.unicode() + (u'a' - u'A')) : c;
}

// Only ASCII letters fold, as the profile functions compare names.
bool sameName(QStringView a, QStringView b) {
    if (a.size() != b.size()) return false;
    for (qsizetype i = 0; i < a.size(); ++i)
        if (asciiLower(a[i]) != asciiLower(b[i])) return false;
    return true;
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
    file.m_utf8 = bytes.startsWith(utf8Bom);
    const qsizetype size = bytes.size();
    qsizetype start = file.m_utf8 ? utf8Bom.size() : 0;
    // CR and LF are never part of a double-byte character, so lines split on the bytes.
    while (start < size) {
        qsizetype stop = start;
        while (stop < size && bytes[stop] != '\r' && bytes[stop] != '\n') ++stop;
        qsizetype next = stop;
        if (next < size)
            next += (bytes[next] == '\r' && next + 1 < size && bytes[next + 1] == '\n') ? 2 : 1;
        file.m_lines.append(
            file.makeLine(bytes.sliced(start, stop - start), bytes.sliced(stop, next - stop)));
        start = next;
    }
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
    if (line < 0) return {};
    const Line& found = m_lines[line];
    return TrimAtNul(valueFromLine(decode(QByteArrayView(found.content).sliced(found.equals + 1))));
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

    const QByteArray valueBytes = encode(lineForm(TrimAtNul(value.toString())));
    const qsizetype header = findSection(section);
    if (header < 0) {
        if (!m_lines.isEmpty() && m_lines.back().end.isEmpty()) m_lines.back().end = crLf;
        m_lines.append(makeLine('[' + encode(section) + ']', crLf));
        m_lines.append(makeLine(encode(key) + '=' + valueBytes, crLf));
        return true;
    }
    const qsizetype existing = findKey(header, key);
    if (existing >= 0) {
        Line& line = m_lines[existing];
        line.content = line.content.left(line.equals + 1) + valueBytes;
        return true;
    }
    // After the section's last line that is not blank, so that blank lines before the next
    // section stay where they are.
    qsizetype last = sectionEnd(header) - 1;
    while (last > header && isBlankLine(m_lines[last].content)) --last;
    if (m_lines[last].end.isEmpty()) m_lines[last].end = crLf;
    m_lines.insert(last + 1, makeLine(encode(key) + '=' + valueBytes, crLf));
    return true;
}

QByteArray ProfileFile::toBytes() const {
    QByteArray bytes;
    qsizetype size = m_utf8 ? utf8Bom.size() : 0;
    for (const Line& line : m_lines) size += line.content.size() + line.end.size();
    bytes.reserve(size);
    if (m_utf8) bytes += utf8Bom;
    for (const Line& line : m_lines) {
        bytes += line.content;
        bytes += line.end;
    }
    return bytes;
}

bool ProfileFile::save(const QString& path) const {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return false;
    const QByteArray bytes = toBytes();
    // The explicit flush matters: commit() renames the temporary file into place even when
    // its own final flush wrote the buffer only in part (a full disk), leaving a torn file.
    if (file.write(bytes) != bytes.size() || !file.flush()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

QString ProfileFile::decode(QByteArrayView bytes) const {
    return m_utf8 ? QString::fromUtf8(bytes) : codepage932::decode(bytes);
}

QByteArray ProfileFile::encode(QStringView text) const {
    return m_utf8 ? text.toUtf8() : codepage932::encode(text);
}

ProfileFile::Line ProfileFile::makeLine(QByteArray content, QByteArray end) const {
    Line line;
    line.content = std::move(content);
    line.end = std::move(end);
    qsizetype first = 0;
    while (first < line.content.size() &&
           (line.content[first] == ' ' || line.content[first] == '\t'))
        ++first;
    // A line whose text begins with "[" and holds a "]" is a section line, even with "=" in it.
    // Only the decoded text tells where "]" is: in code page 932 it can be a trail byte.
    if (first < line.content.size() && line.content[first] == '[') {
        const QString text = decode(line.content);
        const QStringView trimmed = trimBlanks(text);
        const qsizetype close = trimmed.indexOf(u']');
        if (close > 0) {
            line.kind = Line::Kind::Section;
            line.name = trimBlanks(trimmed.sliced(1, close - 1)).toString();
            return line;
        }
    }
    // "=" is never a trail byte, so the first "=" byte is the first "=" of the text.
    line.equals = line.content.indexOf('=');
    if (line.equals >= 0) {
        line.kind = Line::Kind::Key;
        line.name = trimBlanks(decode(QByteArrayView(line.content).first(line.equals))).toString();
    }
    return line;
}

qsizetype ProfileFile::findSection(QStringView section) const {
    for (qsizetype i = 0; i < m_lines.size(); ++i)
        if (m_lines[i].kind == Line::Kind::Section && sameName(m_lines[i].name, section)) return i;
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
        if (m_lines[i].kind == Line::Kind::Key && sameName(m_lines[i].name, key)) return i;
    return -1;
}
