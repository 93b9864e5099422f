#pragma once

#include "naming/NameOptions.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

// One step that a run announced in its journal. Folders end with their separator.
struct JournalStep {
    enum class Kind { Create, Replace, Rename };
    Kind kind = Kind::Create;
    QString folder;
    QString name;           // the dummy, or the name a file was renamed to
    QString oldName;        // Rename: the name before
    QString temporaryName;  // Replace: the temporary file beside the target
    QByteArray content;     // Create, Replace: the dummy's bytes
    QByteArray oldContent;  // Replace: the bytes the file held before
};

// A run as its journal tells it.
struct JournalRun {
    QString id;
    QDateTime started;
    NameMode mode = NameMode::Dummy;
    QString sourceFolder;
    QStringList destinationFolders;  // in the order the run used them
    qint64 stepCount = 0;
    bool finished = false;  // false after a crash or while the run goes on
    bool undone = false;
    QList<JournalStep> steps;  // read only when asked for
};
