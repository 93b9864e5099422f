#pragma once

#include "naming/NameOptions.h"
#include "platform/FileSystem.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

// A folder a run used, with the device and inode it had then: another folder at the same
// path (another disc mounted there) is not the run's.
struct JournalFolder {
    QString path;  // with its separator at the end
    std::optional<FolderIdentity> identity;
};

// One step that a run announced in its journal. Folders end with their separator.
struct JournalStep {
    enum class Kind { Create, Replace, Rename, MakeFolder };
    Kind kind = Kind::Create;
    QString folder;
    QString name;           // the dummy, the name a file was renamed to, or the new folder
    QString oldName;        // Rename: the name before
    QString temporaryName;  // Replace: the temporary file beside the target
    QByteArray content;     // Create, Replace: the dummy's bytes
    // Replace: where the line holding the old bytes starts in the journal; they are read
    // only when their step is undone, so that no journal is held in memory whole.
    qint64 oldContentAt = -1;
    std::optional<qint64> oldModified;  // Replace: ns since the epoch
};

// How far a run has been undone, as the mark beside its journal tells.
enum class UndoState { None, Partly, Whole };

// A run as its journal tells it.
struct JournalRun {
    QString id;
    int version = 0;
    QDateTime started;
    NameMode mode = NameMode::Dummy;
    QString sourceFolder;
    QStringList destinationFolders;  // in the order the run used them
    qint64 stepCount = 0;
    qint64 replaceCount = 0;  // of the steps, the files replaced by a dummy
    bool finished = false;    // false after a crash or while the run goes on
    bool live = false;        // its run is still going on, in this or another process
    UndoState undoState = UndoState::None;
    qint64 leftAlone = 0;  // Partly: steps the last undo left alone
    // The journal could not be read to its end (a damaged or cut record): only the steps
    // before it are known.
    bool damaged = false;

    JournalFolder source;
    JournalFolder destination;  // where the run wrote at its start (version 2)

    // Read only when the steps are asked for:
    QList<JournalFolder> folders;  // of the steps, in the order the run used them
    QList<JournalStep> steps;

    bool undone() const { return undoState == UndoState::Whole; }
};
