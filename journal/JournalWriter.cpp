#include "journal/JournalWriter.h"

#include "journal/JournalFormat.h"

#include <QFile>

JournalWriter::JournalWriter(std::unique_ptr<AppendOnlyFile> file, QString path, QString id)
    : m_file(std::move(file)), m_path(std::move(path)), m_id(std::move(id)) {}

JournalWriter::~JournalWriter() {
    finish();
}

QByteArray JournalWriter::context(const QString& folder, const QByteArray* content) {
    QByteArray records;
    if (folder != m_folder) {
        m_folder = folder;
        records += journalformat::folderLine(folder);
    }
    // The same comment gives the same bytes, usually shared, so the check is cheap.
    if (content != nullptr && (!m_hasContent || *content != m_content)) {
        m_content = *content;
        m_hasContent = true;
        records += journalformat::contentLine(*content);
    }
    return records;
}

bool JournalWriter::append(const QByteArray& record) {
    return m_file && m_file->append(record) == FileError::None;
}

bool JournalWriter::willCreate(const QString& folder, const QString& name,
                               const QByteArray& content) {
    ++m_steps;
    return append(context(folder, &content) + journalformat::createLine(name));
}

bool JournalWriter::willReplace(const QString& folder, const QString& name,
                                const QString& temporaryName, const QByteArray& oldContent,
                                const QByteArray& content) {
    ++m_steps;
    return append(context(folder, &content) +
                  journalformat::replaceLine(name, temporaryName, oldContent));
}

bool JournalWriter::didNotHappen(const QString& folder, const QString& name) {
    --m_steps;
    return append(context(folder, nullptr) + journalformat::failedLine(name));
}

bool JournalWriter::willRename(const QString& folder, const QString& from, const QString& to) {
    ++m_steps;
    return append(context(folder, nullptr) + journalformat::renameLine(from, to));
}

QString JournalWriter::temporaryName() {
    return QStringLiteral(".brindle-%1-%2.tmp").arg(m_id).arg(++m_temporaries);
}

void JournalWriter::finish() {
    if (!m_file) return;
    if (m_steps > 0) append(journalformat::finishedLine());
    m_file->close();
    m_file.reset();
    // A run that announced no step has nothing to undo and stays out of the history.
    if (m_steps == 0) QFile::remove(m_path);
}
