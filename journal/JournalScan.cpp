#include "journal/JournalScan.h"

#include "journal/JournalFormat.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace journalscan {

namespace {

using journalformat::Line;

// The longest line read: a replaced file's old bytes (at most 16 MiB) in Base64, with names.
constexpr qsizetype kLongestLine = qsizetype(24) << 20;
constexpr qsizetype kChunk = qsizetype(1) << 16;

// Splits a device into lines. A journal cut short by a crash ends in the zero bytes of its
// reserve; a record that the crash cut lies before them.
class LineReader {
public:
    enum class Result {
        Line,
        End,      // the end, or the zero bytes that follow the last record
        Damaged,  // a line cut short with nothing after it, one too long, or stray bytes
    };

    explicit LineReader(QIODevice& device) : m_device(device), m_offset(device.pos()) {}

    // The next line without its line end, valid until the next call, and where it starts on
    // the device.
    Result next(QByteArrayView& line, qint64& at) {
        for (;;) {
            const char* begin = m_buffer.constData() + m_pos;
            const qsizetype available = m_buffer.size() - m_pos;
            const void* newline = std::memchr(begin, '\n', size_t(available));
            const qsizetype length =
                newline ? static_cast<const char*>(newline) - begin : available;
            if (const void* zero = std::memchr(begin, '\0', size_t(length))) {
                // A line that reaches a zero byte was being written when the run was killed:
                // it never happened. What follows must be zeros to the end.
                m_pos += static_cast<const char*>(zero) - begin;
                return restIsZero() ? Result::End : Result::Damaged;
            }
            if (newline) {
                line = QByteArrayView(begin, length);
                at = m_offset + m_pos;
                m_pos += length + 1;
                return Result::Line;
            }
            if (available > kLongestLine) return Result::Damaged;
            if (!fill()) return available == 0 ? Result::End : Result::Damaged;
        }
    }

private:
    // Reads the next chunk behind what is left; false at the end of the device.
    bool fill() {
        // Moved to the front by hand: a buffer cut at its front keeps that space unused, and
        // would grow to the journal's size.
        const qsizetype kept = m_buffer.size() - m_pos;
        if (m_pos > 0 && kept > 0)
            std::memmove(m_buffer.data(), m_buffer.constData() + m_pos, size_t(kept));
        m_offset += m_pos;
        m_pos = 0;
        // A long line doubles the read, so that it is not copied over and over as it grows.
        const qsizetype wanted = qMax(kChunk, kept);
        m_buffer.resize(kept + wanted);
        const qint64 got = m_device.read(m_buffer.data() + kept, wanted);
        m_buffer.resize(kept + qMax<qint64>(got, 0));
        return got > 0;
    }

    bool restIsZero() {
        for (;;) {
            const char* begin = m_buffer.constData() + m_pos;
            for (qsizetype i = 0; i < m_buffer.size() - m_pos; ++i)
                if (begin[i] != '\0') return false;
            m_pos = m_buffer.size();
            if (!fill()) return true;
        }
    }

    QIODevice& m_device;
    QByteArray m_buffer;
    qsizetype m_pos = 0;
    qint64 m_offset = 0;  // of the buffer's first byte on the device
};

// Fills run from its header lines, which end with the source (version 1) or the
// destination (version 2); false when they are not all there and sound.
bool readHead(LineReader& reader, JournalRun& run) {
    QByteArrayView text;
    qint64 at = 0;
    if (reader.next(text, at) != LineReader::Result::Line) return false;
    const std::optional<int> version = journalformat::versionOf(text);
    if (!version) return false;
    run.version = *version;
    const QByteArrayView last = run.version == 1 ? "source" : "destination";
    for (;;) {
        if (reader.next(text, at) != LineReader::Result::Line) return false;
        const std::optional<Line> line = journalformat::splitLine(text, run.version);
        if (!line) return false;
        if (line->keyword == "started" && line->fields.size() == 1) {
            run.started = QDateTime::fromString(QString::fromLatin1(line->fields[0]), Qt::ISODate);
        } else if (line->keyword == "mode" && line->fields.size() == 1) {
            run.mode = line->fields[0] == "rename" ? NameMode::Rename : NameMode::Dummy;
        } else if (line->keyword == "source" || line->keyword == "destination") {
            const std::optional<JournalFolder> folder = journalformat::decodeFolder(*line);
            if (!folder) return false;
            if (line->keyword == "source") {
                run.source = *folder;
                run.sourceFolder = folder->path;
            } else {
                run.destination = *folder;
                if (run.mode == NameMode::Dummy) run.destinationFolders = {folder->path};
            }
        } else {
            return false;
        }
        if (line->keyword == last) return true;
    }
}

void removeFailed(JournalRun& run, const QString& folder, const QString& name) {
    for (qsizetype i = run.steps.size() - 1; i >= 0; --i) {
        if (run.steps[i].name == name && run.steps[i].folder == folder) {
            run.steps.removeAt(i);
            return;
        }
    }
}

std::optional<qint64> modificationTime(QByteArrayView field) {
    bool ok = false;
    const qint64 value = field.toLongLong(&ok);
    return ok ? std::optional<qint64>(value) : std::nullopt;
}

// Reads the steps after the head into run, stopping once it holds enough of them.
void readSteps(LineReader& reader, JournalRun& run,
               qsizetype enough = std::numeric_limits<qsizetype>::max()) {
    QString folder;
    QByteArray content;
    QByteArrayView text;
    qint64 at = 0;
    while (run.steps.size() < enough) {
        const LineReader::Result result = reader.next(text, at);
        if (result != LineReader::Result::Line) {
            run.damaged = result == LineReader::Result::Damaged && run.version >= 2;
            break;
        }
        const std::optional<Line> line = journalformat::splitLine(text, run.version);
        if (!line) {
            run.damaged = true;
            break;
        }
        const QByteArrayView keyword = line->keyword;
        const QList<QByteArrayView>& fields = line->fields;
        const qsizetype count = fields.size();
        JournalStep step;
        if (keyword == "folder") {
            std::optional<JournalFolder> used = journalformat::decodeFolder(*line);
            if (!used) {
                run.damaged = true;
                break;
            }
            folder = used->path;
            const bool known =
                std::any_of(run.folders.cbegin(), run.folders.cend(),
                            [&](const JournalFolder& f) { return f.path == folder; });
            if (!known) run.folders.append(std::move(*used));
            if (run.mode == NameMode::Dummy && !run.destinationFolders.contains(folder))
                run.destinationFolders.append(folder);
        } else if (keyword == "content" && count == 1) {
            content = QByteArray::fromBase64(fields[0].toByteArray());
        } else if (keyword == "create" && count == 1) {
            step.kind = JournalStep::Kind::Create;
            step.name = journalformat::decodeName(fields[0]);
            step.content = content;
        } else if (keyword == "replace" && count == (run.version == 1 ? 3 : 4)) {
            step.kind = JournalStep::Kind::Replace;
            step.name = journalformat::decodeName(fields[0]);
            step.temporaryName = journalformat::decodeName(fields[1]);
            if (run.version >= 2) step.oldModified = modificationTime(fields[2]);
            step.content = content;
            step.oldContentAt = at;
        } else if (keyword == "rename" && count == 2) {
            step.kind = JournalStep::Kind::Rename;
            step.oldName = journalformat::decodeName(fields[0]);
            step.name = journalformat::decodeName(fields[1]);
        } else if (keyword == "mkdir" && count == 1 && run.version >= 2) {
            step.kind = JournalStep::Kind::MakeFolder;
            step.name = journalformat::decodeName(fields[0]);
        } else if (keyword == "failed" && count == 1) {
            removeFailed(run, folder, journalformat::decodeName(fields[0]));
        } else if (keyword == "finished") {
            run.finished = true;
        } else if (keyword == "undone" && run.version == 1) {
            run.undoState = UndoState::Whole;
        } else {
            run.damaged = true;
            break;
        }
        if (step.name.isEmpty()) continue;
        // A step before any folder line has nowhere to be undone.
        if (folder.isEmpty()) {
            run.damaged = true;
            break;
        }
        step.folder = folder;
        run.steps.append(std::move(step));
    }
    run.stepCount = run.steps.size();
    run.replaceCount = std::count_if(
        run.steps.cbegin(), run.steps.cend(),
        [](const JournalStep& step) { return step.kind == JournalStep::Kind::Replace; });
}

// The last line of a finished journal of version 2: "finished <steps> <folders> <replaces>".
bool readTail(QIODevice& device, JournalRun& run) {
    constexpr qint64 kTail = 128;
    const qint64 size = device.size();
    if (!device.seek(qMax<qint64>(0, size - kTail))) return false;
    const QByteArray tail = device.read(kTail);
    if (!tail.endsWith('\n')) return false;
    const qsizetype start = tail.lastIndexOf('\n', tail.size() - 2) + 1;
    const std::optional<Line> line =
        journalformat::splitLine(QByteArrayView(tail).sliced(start).chopped(1), run.version);
    if (!line || line->keyword != "finished" || line->fields.size() != 3) return false;
    bool steps = false;
    bool replaces = false;
    run.stepCount = line->fields[0].toLongLong(&steps);
    run.replaceCount = line->fields[2].toLongLong(&replaces);
    if (!steps || !replaces) return false;
    run.finished = true;
    return true;
}

}  // namespace

std::optional<JournalRun> steps(QIODevice& device) {
    if (!device.seek(0)) return std::nullopt;
    LineReader reader(device);
    JournalRun run;
    if (!readHead(reader, run)) return std::nullopt;
    readSteps(reader, run);
    return run;
}

std::optional<JournalRun> firstSteps(QIODevice& device, qsizetype count) {
    // A step's failure is written after it, at most a group of replacements later (the run
    // puts them in place 4,096 at a time): read that far beyond, so that none is kept wrongly.
    constexpr qsizetype kFailureReach = 8192;
    if (!device.seek(0)) return std::nullopt;
    LineReader reader(device);
    JournalRun run;
    if (!readHead(reader, run)) return std::nullopt;
    readSteps(reader, run, count + kFailureReach);
    if (run.steps.size() > count) run.steps.resize(count);
    return run;
}

std::optional<JournalRun> summary(QIODevice& device, bool countSteps) {
    JournalRun run;
    {
        if (!device.seek(0)) return std::nullopt;
        LineReader reader(device);
        if (!readHead(reader, run)) return std::nullopt;
    }
    if (run.version >= 2 && readTail(device, run)) return run;
    if (!countSteps) return run;
    return steps(device);
}

std::optional<QByteArray> oldContent(QIODevice& device, const JournalRun& run,
                                     const JournalStep& step) {
    if (step.kind != JournalStep::Kind::Replace || !device.seek(step.oldContentAt))
        return std::nullopt;
    QByteArray encoded;
    {
        // The reader's buffer goes before the bytes are decoded, in place: a replaced file
        // of 16 MiB then never needs more than two copies of itself in memory.
        LineReader reader(device);
        QByteArrayView text;
        qint64 at = 0;
        if (reader.next(text, at) != LineReader::Result::Line) return std::nullopt;
        const std::optional<Line> line = journalformat::splitLine(text, run.version);
        if (!line || line->keyword != "replace" || line->fields.size() < 3) return std::nullopt;
        encoded = line->fields.last().toByteArray();
    }
    QByteArray::FromBase64Result decoded = QByteArray::fromBase64Encoding(std::move(encoded));
    if (!decoded) return std::nullopt;
    return std::move(decoded.decoded);
}

}  // namespace journalscan
