#pragma once

#include "naming/RunJournal.h"
#include "platform/AppendOnlyFile.h"

#include <QByteArray>
#include <QSet>
#include <QString>

#include <functional>
#include <memory>

// Writes one run's journal. Each record reaches the file in one append before its step; the
// file stays locked until the run ends, so that no other process undoes or removes it.
class JournalWriter : public RunJournal {
public:
    // kept is called when the run ends with its journal kept, that is with steps announced.
    JournalWriter(std::unique_ptr<AppendOnlyFile> file, QString id, std::function<void()> kept);
    ~JournalWriter() override;
    JournalWriter(const JournalWriter&) = delete;
    JournalWriter& operator=(const JournalWriter&) = delete;

    bool willCreate(const QString& folder, const QString& name, const QByteArray& content) override;
    bool willReplace(const QString& folder, const QString& name, const QString& temporaryName,
                     std::optional<qint64> oldModified, const QByteArray& oldContent,
                     const QByteArray& content) override;
    bool didNotHappen(const QString& folder, const QString& name) override;
    bool willRename(const QString& folder, const QString& from, const QString& to) override;
    bool willMakeFolder(const QString& folder, const QString& name) override;
    bool makeDurable() override;
    QString temporaryName() override;
    void finish() override;

private:
    // Starts the record of a step with the folder and content lines that must precede it,
    // when they changed.
    void beginRecord(const QString& folder, const QByteArray* content);
    bool appendRecord();

    std::unique_ptr<AppendOnlyFile> m_file;
    QString m_id;
    std::function<void()> m_kept;
    QString m_folder;
    qint64 m_folders = 0;
    QByteArray m_content;
    bool m_hasContent = false;
    QByteArray m_record;  // kept from step to step, so that its space is reused
    qint64 m_steps = 0;
    // Replaced files, by folder and name, so that one that did not happen is taken off.
    QSet<QString> m_replaced;
    qint64 m_temporaries = 0;
    bool m_durable = true;  // no record waits to be put on the disk
};
