#include "journal/JournalFormat.h"

#include "platform/FileNameText.h"

#include <QDir>

#include <algorithm>
#include <array>
#include <optional>

namespace journalformat {

namespace {

const QByteArray kHeader = QByteArrayLiteral("brindle-journal 1");

// The bytes that stand for themselves in a name; every other byte is percent-encoded. A table,
// as the test runs for every byte of every name the journal records.
constexpr std::array<bool, 256> kUnreserved = [] {
    std::array<bool, 256> table{};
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
        const QByteArray bytes = filenametext::toBytes(name);
        record.resize(start + 3 * bytes.size());
        out = record.data() + start;
        for (const char byte : bytes) encoded(static_cast<unsigned char>(byte));
    }
    record.truncate(out - record.constData());
}

QByteArray encodeName(const QString& name) {
    QByteArray bytes;
    appendName(bytes, name);
    return bytes;
}

// A folder as the journal keeps it: absolute, so that an undo from any working folder finds it.
QString absoluteFolder(const QString& folder) {
    if (QDir::isAbsolutePath(folder)) return folder;
    const QString absolute = QDir::current().absoluteFilePath(folder);
    return folder.endsWith(u'/') && !absolute.endsWith(u'/') ? absolute + u'/' : absolute;
}

QString decodeName(QByteArrayView field) {
    return filenametext::fromBytes(QByteArray::fromPercentEncoding(field.toByteArray()));
}

QByteArray timeText(const QDateTime& when) {
    return when.toString(Qt::ISODate).toLatin1();
}

QByteArray line(const char* keyword, std::initializer_list<QByteArray> fields) {
    QByteArray result(keyword);
    for (const QByteArray& field : fields) result += ' ' + field;
    return result + '\n';
}

// A counted step: the folder line it follows, by number, and its name as the journal has it.
struct CountedStep {
    int folderLine = 0;
    QByteArrayView name;
    friend bool operator==(const CountedStep&, const CountedStep&) = default;
};

// The name of the file a step's line makes or renames to, as written; none for other lines.
// One pass finds the line's spaces: counting the steps of a long run reads every line.
std::optional<QByteArrayView> countedStepName(QByteArrayView line) {
    // A step's line has three spaces at most.
    std::array<qsizetype, 4> spaces{};
    int count = 0;
    for (qsizetype at = line.indexOf(' '); at >= 0 && count < 4; at = line.indexOf(' ', at + 1))
        spaces[size_t(count++)] = at;
    if (count == 0 || count == 4) return std::nullopt;
    const auto field = [&](int i) {
        const qsizetype from = spaces[size_t(i)] + 1;
        return line.sliced(from, (i + 1 < count ? spaces[size_t(i) + 1] : line.size()) - from);
    };
    const QByteArrayView keyword = line.first(spaces[0]);
    if (keyword == "create" && count == 1) return field(0);
    if (keyword == "replace" && count == 3) return field(0);
    if (keyword == "rename" && count == 2) return field(1);
    return std::nullopt;
}

QList<QByteArrayView> fieldsOf(QByteArrayView text) {
    QList<QByteArrayView> fields;
    qsizetype start = 0;
    for (qsizetype i = 0; i <= text.size(); ++i) {
        if (i == text.size() || text[i] == ' ') {
            fields.append(text.sliced(start, i - start));
            start = i + 1;
        }
    }
    return fields;
}

}  // namespace

QByteArray header(NameMode mode, const QString& sourceFolder, const QDateTime& started) {
    return kHeader + '\n' + line("started", {timeText(started)}) +
           line("mode", {mode == NameMode::Rename ? "rename" : "dummy"}) +
           line("source", {encodeName(absoluteFolder(sourceFolder))});
}

void appendFolderLine(QByteArray& record, const QString& folder) {
    record += "folder ";
    appendName(record, absoluteFolder(folder));
    record += '\n';
}

void appendContentLine(QByteArray& record, const QByteArray& content) {
    record += "content " + content.toBase64() + '\n';
}

void appendCreateLine(QByteArray& record, QStringView name) {
    record += "create ";
    appendName(record, name);
    record += '\n';
}

void appendReplaceLine(QByteArray& record, QStringView name, QStringView temporaryName,
                       const QByteArray& oldContent) {
    record += "replace ";
    appendName(record, name);
    record += ' ';
    appendName(record, temporaryName);
    record += ' ' + oldContent.toBase64() + '\n';
}

void appendRenameLine(QByteArray& record, QStringView from, QStringView to) {
    record += "rename ";
    appendName(record, from);
    record += ' ';
    appendName(record, to);
    record += '\n';
}

void appendFailedLine(QByteArray& record, QStringView name) {
    record += "failed ";
    appendName(record, name);
    record += '\n';
}

QByteArray finishedLine() {
    return line("finished", {});
}

QByteArray undoneLine(const QDateTime& when) {
    return line("undone", {timeText(when)});
}

std::optional<JournalRun> parse(const QByteArray& bytes, bool withSteps) {
    QByteArrayView text(bytes);
    if (const qsizetype end = text.indexOf('\0'); end >= 0) text = text.first(end);
    if (!text.startsWith(QByteArray(kHeader + '\n'))) return std::nullopt;

    JournalRun run;
    QString folder;
    QByteArray content;
    // The steps when they are only counted, so that a failed one can be taken back.
    QList<CountedStep> counted;
    int folderLines = 0;
    qsizetype start = kHeader.size() + 1;
    while (start < text.size()) {
        qsizetype end = text.indexOf('\n', start);
        // A last line without its line end was cut short: it never happened.
        if (end < 0) break;
        const QByteArrayView line = text.sliced(start, end - start);
        start = end + 1;
        // Counting only: a step is known by its keyword and its name as written, undecoded.
        if (!withSteps) {
            if (const std::optional<QByteArrayView> name = countedStepName(line)) {
                counted.append({folderLines, *name});
                continue;
            }
            if (line.startsWith("failed ")) {
                const CountedStep failed{folderLines, line.sliced(7)};
                for (qsizetype i = counted.size() - 1; i >= 0; --i)
                    if (counted[i] == failed) {
                        counted.removeAt(i);
                        break;
                    }
                continue;
            }
        }
        const QList<QByteArrayView> fields = fieldsOf(line);
        const QByteArrayView keyword = fields.first();
        const qsizetype count = fields.size();
        JournalStep step;
        if (keyword == "started" && count == 2) {
            run.started = QDateTime::fromString(QString::fromLatin1(fields[1]), Qt::ISODate);
        } else if (keyword == "mode" && count == 2) {
            run.mode = fields[1] == "rename" ? NameMode::Rename : NameMode::Dummy;
        } else if (keyword == "source" && count == 2) {
            run.sourceFolder = decodeName(fields[1]);
        } else if (keyword == "folder" && count == 2) {
            ++folderLines;
            folder = decodeName(fields[1]);
            if (run.mode == NameMode::Dummy && !run.destinationFolders.contains(folder))
                run.destinationFolders.append(folder);
        } else if (keyword == "content" && count == 2) {
            content = QByteArray::fromBase64(fields[1].toByteArray());
        } else if (keyword == "create" && count == 2) {
            step.kind = JournalStep::Kind::Create;
            step.name = decodeName(fields[1]);
            step.content = content;
        } else if (keyword == "replace" && count == 4) {
            step.kind = JournalStep::Kind::Replace;
            step.name = decodeName(fields[1]);
            step.temporaryName = decodeName(fields[2]);
            step.content = content;
            if (withSteps) step.oldContent = QByteArray::fromBase64(fields[3].toByteArray());
        } else if (keyword == "rename" && count == 3) {
            step.kind = JournalStep::Kind::Rename;
            step.oldName = decodeName(fields[1]);
            step.name = decodeName(fields[2]);
        } else if (keyword == "failed" && count == 2) {
            const QString name = decodeName(fields[1]);
            for (qsizetype i = run.steps.size() - 1; i >= 0; --i) {
                if (run.steps[i].name == name && run.steps[i].folder == folder) {
                    run.steps.removeAt(i);
                    break;
                }
            }
        } else if (keyword == "finished") {
            run.finished = true;
        } else if (keyword == "undone") {
            run.undone = true;
        }
        if (step.name.isEmpty()) continue;
        step.folder = folder;
        run.steps.append(std::move(step));
    }
    run.stepCount = withSteps ? run.steps.size() : counted.size();
    return run;
}

}  // namespace journalformat
