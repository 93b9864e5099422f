#pragma once

#include "naming/NameOptions.h"

#include <QByteArray>
#include <QString>

#include <memory>
#include <optional>

// Where a run writes down every step before it takes it, so that the run can be undone even
// after a crash. A recorded step that then fails or never happens is harmless: undo checks
// what really stands on disk.
class RunJournal {
public:
    virtual ~RunJournal() = default;

    // Each returns false when the record could not be written; the step must then not be
    // taken. Folders are full paths, names plain file names in them.
    virtual bool willCreate(const QString& folder, const QString& name,
                            const QByteArray& content) = 0;
    // oldModified: the replaced file's modification time, ns since the epoch.
    virtual bool willReplace(const QString& folder, const QString& name,
                             const QString& temporaryName, std::optional<qint64> oldModified,
                             const QByteArray& oldContent, const QByteArray& content) = 0;
    // The step last announced for this name in this folder failed and did not happen.
    virtual bool didNotHappen(const QString& folder, const QString& name) = 0;
    virtual bool willRename(const QString& folder, const QString& from, const QString& to) = 0;
    // A sub-folder name of folder is about to be made.
    virtual bool willMakeFolder(const QString& folder, const QString& name) = 0;

    // Puts the records written so far on the disk. A run calls it before replacing files, so
    // that a power loss never takes a file whose old bytes the journal has not kept; one
    // call serves every replacement announced before it. False when that failed: the
    // replacements must then not be made.
    virtual bool makeDurable() = 0;

    // A hidden name, unique to this run, for the temporary file of the next replacement.
    virtual QString temporaryName() = 0;

    // The run is over; a journal without steps is not kept.
    virtual void finish() = 0;
};

class RunJournals {
public:
    virtual ~RunJournals() = default;

    // A journal for a run about to start that writes into destinationFolder (the source
    // folder for a rename); nullptr with *error set when none can be written, or when
    // another run is writing into that folder right now.
    virtual std::unique_ptr<RunJournal> begin(NameMode mode, const QString& sourceFolder,
                                              const QString& destinationFolder, QString* error) = 0;
};
