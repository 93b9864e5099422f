#pragma once

#include "naming/NameListing.h"
#include "naming/NameOptions.h"
#include "platform/FileSystem.h"
#include "platform/MessageBox.h"

#include <QList>
#include <QString>

// What happened to the files of one run, and the closing message that tells it.
class BatchReport {
public:
    // Why a file was left alone by the run's own rules, not by the file system.
    enum class Refusal {
        InvalidName,
        WouldReplaceSource,
        NoDestination,
        SameTarget,
        TargetIsFolder,
        TargetIsLink,
        TargetIsSpecial,
        TargetTooLarge,
        SourceNotRegular,
        UnreadableName,
        TargetTaken,
        NameTooLong,
        ChangedSincePlan,
        ChangedDuringRun,
        NotRecorded,
    };

    void addDone() { ++m_done; }
    // Done by replacing a file that stood at the dummy's name.
    void addReplaced(const QString& entry);
    // The journal could not be written: this file and every later one were left alone.
    void stopUnrecorded(const QString& entry);
    // systemText: the system's own words for an error of kind Other, shown beside its reason.
    void addFailed(const QString& entry, FileError error, const QString& systemText = {});
    void addSkipped(const QString& entry, Refusal refusal);

    qint64 done() const { return m_done; }
    qint64 failed() const { return m_failed; }
    qint64 skipped() const { return m_skipped; }
    qint64 replaced() const { return m_replacedNames.size(); }

    // The completion message of the mode when every file succeeded, its details naming the
    // replaced files; else one warning with the counts and the first problems, its details
    // naming every problem and every replaced file.
    MessageRequest closingMessage(NameMode mode) const;

    // The program's words for error; for Other, with systemText beside them when there is one:
    // "処理できませんでした（Invalid argument）".
    static QString reason(FileError error, const QString& systemText = {});

private:
    qint64 m_done = 0;
    qint64 m_failed = 0;
    qint64 m_skipped = 0;
    NameListing m_problems;
    NameListing m_replacedNames;
    bool m_stoppedUnrecorded = false;
};
