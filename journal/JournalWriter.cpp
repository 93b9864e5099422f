/*
 * Turns a run's announcements into journal records. Each step becomes one record, with folder and
 * content lines in front where they changed, appended whole before the caller acts on it. The
 * counts kept along the way go into the closing line, and a run left without steps has its file
 * discarded. A replacement also needs makeDurable before it is carried out, because the journal
 * then holds the old bytes.
 */
#include "journal/JournalWriter.h"

#include "journal/JournalFormat.h"

#include "platform/FolderIdentityOf.h"

JournalWriter::JournalWriter(std::unique_ptr<AppendOnlyFile> file, QString id,
                             std::function<void()> kept)
    : m_file(std::move(file)), m_id(std::move(id)), m_kept(std::move(kept)) {}

JournalWriter::~JournalWriter() {
    finish();
}

void JournalWriter::beginRecord(const QString& folder, const QByteArray* content) {
    m_record.truncate(0);
    if (folder != m_folder) {
        m_folder = folder;
        ++m_folders;
        journalformat::appendFolderLine(m_record, {folder, folderIdentityOf(folder)});
    }
    // The same comment gives the same bytes, usually shared, so the check is cheap.
    if (content != nullptr &&
        (!m_hasContent || (!content->isSharedWith(m_content) && *content != m_content))) {
        m_content = *content;
        // Empty content equals the initial m_content, so without this flag a first content that is
        // empty would get no line.
        m_hasContent = true;
        journalformat::appendContentLine(m_record, *content);
    }
}

bool JournalWriter::appendRecord() {
    return m_file && m_file->append(m_record) == FileError::None;
}

bool JournalWriter::willCreate(const QString& folder, const QString& name,
                               const QByteArray& content) {
    ++m_steps;
    beginRecord(folder, &content);
    journalformat::appendCreateLine(m_record, name);
    return appendRecord();
}

bool JournalWriter::willReplace(const QString& folder, const QString& name,
                                const QString& temporaryName, std::optional<qint64> oldModified,
                                const QByteArray& oldContent, const QByteArray& content) {
    ++m_steps;
    beginRecord(folder, &content);
    journalformat::appendReplaceLine(m_record, name, temporaryName, oldModified, oldContent);
    m_replaced.insert(folder + name);
    m_durable = false;
    return appendRecord();
}

bool JournalWriter::willMakeFolder(const QString& folder, const QString& name) {
    ++m_steps;
    beginRecord(folder, nullptr);
    journalformat::appendMakeFolderLine(m_record, name);
    return appendRecord();
}

bool JournalWriter::makeDurable() {
    // Only willReplace clears the flag, so one sync serves all replacements announced since the
    // last. A failed sync leaves it cleared, and the next call tries again.
    if (m_durable) return true;
    m_durable = m_file && m_file->sync() == FileError::None;
    return m_durable;
}

bool JournalWriter::didNotHappen(const QString& folder, const QString& name) {
    // The earlier record stays in the file, so the step is withdrawn by a further line. With three
    // steps announced and one withdrawn, the closing line counts two.
    --m_steps;
    m_replaced.remove(folder + name);
    beginRecord(folder, nullptr);
    journalformat::appendFailedLine(m_record, name);
    return appendRecord();
}

bool JournalWriter::willRename(const QString& folder, const QString& from, const QString& to) {
    ++m_steps;
    beginRecord(folder, nullptr);
    journalformat::appendRenameLine(m_record, from, to);
    return appendRecord();
}

QString JournalWriter::temporaryName() {
    return u".brindle-" + m_id + u'-' + QString::number(++m_temporaries) + u".tmp";
}

void JournalWriter::finish() {
    if (!m_file) return;
    // A run that announced no step has nothing to undo and stays out of the history.
    if (m_steps == 0) {
        // Steps taken back by didNotHappen no longer count, so a run whose every step failed ends
        // here too.
        m_file->discard();
        m_file.reset();
        return;
    }
    m_file->append(journalformat::finishedLine(m_steps, m_folders, m_replaced.size()));
    m_file->close();
    m_file.reset();
    if (m_kept) m_kept();
}
