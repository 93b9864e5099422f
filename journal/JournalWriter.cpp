#include "journal/JournalWriter.h"

#include "journal/JournalFormat.h"

#include <QFile>

JournalWriter::JournalWriter(std::unique_ptr<AppendOnlyFile> file, QString path, QString id,
                             std::function<void()> kept)
    : m_file(std::move(file)),
      m_path(std::move(path)),
      m_id(std::move(id)),
      m_kept(std::move(kept)) {}

JournalWriter::~JournalWriter() {
    finish();
}

void JournalWriter::beginRecord(const QString& folder, const QByteArray* content) {
    m_record.truncate(0);
    if (folder != m_folder) {
        m_folder = folder;
        journalformat::appendFolderLine(m_record, folder);
    }
    // The same comment gives the same bytes, usually shared, so the check is cheap.
    if (content != nullptr &&
        (!m_hasContent || (!content->isSharedWith(m_content) && *content != m_content))) {
        m_content = *content;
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
                                const QString& temporaryName, const QByteArray& oldContent,
                                const QByteArray& content) {
    ++m_steps;
    beginRecord(folder, &content);
    journalformat::appendReplaceLine(m_record, name, temporaryName, oldContent);
    return appendRecord();
}

bool JournalWriter::didNotHappen(const QString& folder, const QString& name) {
    --m_steps;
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
    if (m_steps > 0) m_file->append(journalformat::finishedLine());
    m_file->close();
    m_file.reset();
    // A run that announced no step has nothing to undo and stays out of the history.
    if (m_steps == 0)
        QFile::remove(m_path);
    else if (m_kept)
        m_kept();
}
