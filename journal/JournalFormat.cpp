/*
 * Writes and reads single journal lines as bytes in memory. An append method notes where its line
 * begins, adds keyword and fields with single spaces between them, and lets sealLine put the
 * checksum and line end behind them, so one record can hold several lines. Reading goes the other
 * way: versionOf settles the version from the first line, splitLine tests the checksum and cuts
 * out the fields, and decodeName and decodeFolder turn these back into names and folders.
 */
#include "journal/JournalFormat.h"

#include "journal/Crc32.h"
#include "platform/FileNameText.h"

#include <QDir>

#include <array>
#include <optional>

namespace journalformat {

namespace {

constexpr QByteArrayView kMagic = "brindle-journal";

// The bytes that stand for themselves in a name; every other byte is percent-encoded. A table,
// as the test runs for every byte of every name the journal records.
constexpr std::array<bool, 256> kUnreserved = [] {
    std::array<bool, 256> table{};
    // Space, line end, zero byte and '%' are left out: they would split a field or a line, end the
    // reading early or be taken for an escape.
    for (int c = 0; c < 256; ++c)
        table[size_t(c)] = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                           (c >= '0' && c <= '9') || c == '-' || c == '.' || c == '_' || c == '~' ||
                           c == '/';
    return table;
}();

bool isUnreserved(char c) {
    return kUnreserved[static_cast<unsigned char>(c)];
}

// A name percent-encoded at the end of record, in one pass over it: most names need no
// escape, and the rest (spaces, Japanese) are common enough that a copy per name shows.
void appendName(QByteArray& record, QStringView name) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    const qsizetype start = record.size();
    char* out = nullptr;
    const auto encoded = [&out](unsigned char byte) {
        if (isUnreserved(char(byte))) {
            *out++ = char(byte);
            return;
        }
        *out++ = '%';
        *out++ = kHex[byte >> 4];
        *out++ = kHex[byte & 0xF];
    };
    // Each unit gives three bytes at most, each written as three characters at most.
    record.resize(start + 9 * name.size());
    out = record.data() + start;
    if (!filenametext::putPlaneBytes(name, encoded)) {
        // A false result starts the name over at start, so nothing written by the first try stays.
        // The resize may move the bytes, hence the pointer is taken anew.
        const QByteArray bytes = filenametext::toBytes(name);
        record.resize(start + 3 * bytes.size());
        out = record.data() + start;
        for (const char byte : bytes) encoded(static_cast<unsigned char>(byte));
    }
    // Cuts the unused reserve: "a b" reserves 27 characters and keeps the five of a%20b.
    record.truncate(out - record.constData());
}

// Ends the line that begins at start in record with its checksum and line end.
void sealLine(QByteArray& record, qsizetype start) {
    static constexpr char kHex[] = "0123456789abcdef";
    const std::uint32_t sum = crc32(QByteArrayView(record).sliced(start));
    // Written in place: every step of a run seals a line.
    const qsizetype end = record.size();
    // A space, eight digits and the line end; leading zeros are kept, since splitLine accepts
    // exactly eight characters.
    record.resize(end + 10);
    char* out = record.data() + end;
    *out++ = ' ';
    for (int shift = 28; shift >= 0; shift -= 4) *out++ = kHex[(sum >> shift) & 0xF];
    *out = '\n';
}

void appendIdentity(QByteArray& record, const std::optional<FolderIdentity>& identity) {
    if (!identity) {
        // Two dashes keep the line at three fields, which decodeFolder reads as a folder without
        // identity.
        record += " - -";
        return;
    }
    record +=
        ' ' + QByteArray::number(identity->device) + ' ' + QByteArray::number(identity->inode);
}

void appendFolder(QByteArray& record, const char* keyword, const JournalFolder& folder) {
    const qsizetype start = record.size();
    record += keyword;
    record += ' ';
    appendName(record, absoluteFolder(folder.path));
    appendIdentity(record, folder.identity);
    sealLine(record, start);
}

QByteArray timeText(const QDateTime& when) {
    return when.toString(Qt::ISODate).toLatin1();
}

QList<QByteArrayView> fieldsOf(QByteArrayView text) {
    QList<QByteArrayView> fields;
    qsizetype start = 0;
    // Runs one past the end to add the last field. Empty fields count: an empty text gives one, so
    // splitLine can take a keyword, and empty old content still has its field in a replace line.
    for (qsizetype i = 0; i <= text.size(); ++i) {
        if (i == text.size() || text[i] == ' ') {
            fields.append(text.sliced(start, i - start));
            start = i + 1;
        }
    }
    return fields;
}

std::optional<quint64> number(QByteArrayView field) {
    bool ok = false;
    const quint64 value = field.toULongLong(&ok);
    return ok ? std::optional<quint64>(value) : std::nullopt;
}

}  // namespace

QString absoluteFolder(const QString& folder) {
    // A run's folders are absolute already: the working folder is looked up only when needed.
    const QString absolute = QDir::cleanPath(
        QDir::isAbsolutePath(folder) ? folder : QDir::current().absoluteFilePath(folder));
    // cleanPath drops a trailing slash except from the root, so "/data/" gets its slash back and
    // "/" does not become "//".
    return absolute.endsWith(u'/') ? absolute : absolute + u'/';
}

QByteArray header(NameMode mode, const JournalFolder& source, const JournalFolder& destination,
                  const QDateTime& started) {
    QByteArray bytes;
    const auto simpleLine = [&bytes](QByteArrayView text) {
        const qsizetype start = bytes.size();
        bytes += text;
        sealLine(bytes, start);
    };
    simpleLine(QByteArray(kMagic.toByteArray() + ' ' + QByteArray::number(kVersion)));
    simpleLine(QByteArray("started " + timeText(started)));
    // readHead relies on this order: the mode must be known when the destination is read, and the
    // destination line ends the head.
    simpleLine(mode == NameMode::Rename ? "mode rename" : "mode dummy");
    appendFolder(bytes, "source", source);
    appendFolder(bytes, "destination", destination);
    return bytes;
}

void appendFolderLine(QByteArray& record, const JournalFolder& folder) {
    appendFolder(record, "folder", folder);
}

void appendContentLine(QByteArray& record, const QByteArray& content) {
    const qsizetype start = record.size();
    record += "content " + content.toBase64();
    sealLine(record, start);
}

void appendCreateLine(QByteArray& record, QStringView name) {
    const qsizetype start = record.size();
    record += "create ";
    appendName(record, name);
    sealLine(record, start);
}

void appendReplaceLine(QByteArray& record, QStringView name, QStringView temporaryName,
                       std::optional<qint64> oldModified, const QByteArray& oldContent) {
    // The old bytes stand last, where the scanner's oldContent takes them from. With old bytes
    // "Hi" and an unknown time the line reads: replace a.txt t - SGk= and then the checksum.
    const qsizetype start = record.size();
    record += "replace ";
    appendName(record, name);
    record += ' ';
    appendName(record, temporaryName);
    record += ' ' + (oldModified ? QByteArray::number(*oldModified) : QByteArray("-"));
    record += ' ' + oldContent.toBase64();
    sealLine(record, start);
}

void appendRenameLine(QByteArray& record, QStringView from, QStringView to) {
    const qsizetype start = record.size();
    record += "rename ";
    appendName(record, from);
    record += ' ';
    appendName(record, to);
    sealLine(record, start);
}

void appendMakeFolderLine(QByteArray& record, QStringView name) {
    const qsizetype start = record.size();
    record += "mkdir ";
    appendName(record, name);
    sealLine(record, start);
}

// Reading drops the newest step of this name in the current folder, so name is the step's own (for
// a rename the new one) and the line must come before the next folder line.
void appendFailedLine(QByteArray& record, QStringView name) {
    const qsizetype start = record.size();
    record += "failed ";
    appendName(record, name);
    sealLine(record, start);
}

QByteArray finishedLine(qint64 steps, qint64 folders, qint64 replaces) {
    QByteArray line = "finished " + QByteArray::number(steps) + ' ' + QByteArray::number(folders) +
                      ' ' + QByteArray::number(replaces);
    // At most 78 bytes with three counts of 19 digits, within the 128 that readTail looks at.
    sealLine(line, 0);
    return line;
}

std::optional<int> versionOf(QByteArrayView firstLine) {
    // Version 1 has no checksum, so its first line is compared whole; a version 2 line must also
    // pass splitLine.
    if (firstLine == "brindle-journal 1") return 1;
    const std::optional<Line> line = splitLine(firstLine, kVersion);
    if (line && line->keyword == kMagic && line->fields.size() == 1 &&
        line->fields[0] == QByteArray::number(kVersion))
        return kVersion;
    return std::nullopt;
}

std::optional<Line> splitLine(QByteArrayView line, int version) {
    if (version >= 2) {
        const qsizetype space = line.lastIndexOf(' ');
        if (space < 0 || line.size() - space - 1 != 8) return std::nullopt;
        bool ok = false;
        const uint sum = line.sliced(space + 1).toUInt(&ok, 16);
        // The sum covers the line up to, but not including, the space before it, as sealLine wrote
        // it.
        line = line.first(space);
        if (!ok || sum != crc32(line)) return std::nullopt;
    }
    // The fields are views into the caller's bytes and hold only as long as those do.
    QList<QByteArrayView> fields = fieldsOf(line);
    Line result;
    result.keyword = fields.takeFirst();
    result.fields = std::move(fields);
    return result;
}

QString decodeName(QByteArrayView field) {
    return filenametext::fromBytes(QByteArray::fromPercentEncoding(field.toByteArray()));
}

std::optional<JournalFolder> decodeFolder(const Line& line) {
    if (line.fields.isEmpty()) return std::nullopt;
    JournalFolder folder;
    folder.path = decodeName(line.fields[0]);
    if (!folder.path.endsWith(u'/')) folder.path += u'/';
    // A line may have the path alone, as in version 1. An identity needs both numbers; otherwise,
    // as with dashes, the folder is kept without one.
    if (line.fields.size() == 3) {
        const std::optional<quint64> device = number(line.fields[1]);
        const std::optional<quint64> inode = number(line.fields[2]);
        if (device && inode) folder.identity = FolderIdentity{*device, *inode};
    } else if (line.fields.size() != 1) {
        return std::nullopt;
    }
    return folder;
}

}  // namespace journalformat
