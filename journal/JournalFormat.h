#pragma once

#include "journal/JournalRun.h"

#include <QByteArray>
#include <QString>
#include <QStringView>

#include <optional>

// The journal's line format, version 1. One record per line, fields separated by one space;
// names and folders are percent-encoded bytes of the file system's names, file contents are
// Base64. A journal cut short by a crash ends in zero bytes, where reading stops.
//
//   brindle-journal 1                     first line: the format and its version
//   started 2026-12-22T16:40:00+09:00     local time of the start
//   mode dummy | mode rename
//   source <folder>
//   folder <folder>                       the folder of the steps that follow
//   content <bytes>                       the dummy bytes of the steps that follow
//   create <name>                         a dummy is about to be created
//   replace <name> <temporary> <bytes>    a file is about to be replaced; its old bytes
//   rename <from> <to>                    a file is about to be renamed in the folder
//   failed <name>                         the last step for <name> did not happen
//   finished                              the run ended normally
//   undone 2026-12-22T16:45:00+09:00      the run was undone
namespace journalformat {

QByteArray header(NameMode mode, const QString& sourceFolder, const QDateTime& started);

// Each of these appends its line to record, which a run reuses from step to step.
void appendFolderLine(QByteArray& record, const QString& folder);
void appendContentLine(QByteArray& record, const QByteArray& content);
void appendCreateLine(QByteArray& record, QStringView name);
void appendReplaceLine(QByteArray& record, QStringView name, QStringView temporaryName,
                       const QByteArray& oldContent);
void appendRenameLine(QByteArray& record, QStringView from, QStringView to);
void appendFailedLine(QByteArray& record, QStringView name);

QByteArray finishedLine();
QByteArray undoneLine(const QDateTime& when);

// The run a journal's bytes tell, or nothing when they are no journal of this version.
// Without withSteps, only the steps are counted.
std::optional<JournalRun> parse(const QByteArray& bytes, bool withSteps);

}  // namespace journalformat
