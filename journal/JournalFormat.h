#pragma once

#include "journal/JournalRun.h"

#include <QByteArray>
#include <QString>
#include <QStringView>

#include <optional>

// The journal's line format, version 2. One record per line, fields separated by one space,
// the last field the CRC-32 of the line before it (eight lower-case hex digits), so that a
// damaged line is known as such. Names and folders are percent-encoded bytes of the file
// system's names, file contents are Base64, folders carry their device and inode ("-" when
// unknown). A journal cut short by a crash ends in zero bytes, where reading stops.
//
//   brindle-journal 2                          first line: the format and its version
//   started 2026-12-22T16:40:00+09:00          local time of the start
//   mode dummy | mode rename
//   source <folder> <device> <inode>
//   destination <folder> <device> <inode>      where the run writes (the source for a rename)
//   folder <folder> <device> <inode>           the folder of the steps that follow
//   content <bytes>                            the dummy bytes of the steps that follow
//   create <name>                              a dummy is about to be created
//   replace <name> <temporary> <mtime> <bytes> a file is about to be replaced: its
//                                              modification time (ns since the epoch)
//                                              and old bytes
//   rename <from> <to>                         a file is about to be renamed in the folder
//   mkdir <name>                               a sub-folder is about to be made in the folder
//   failed <name>                              the last step for <name> did not happen
//   finished <steps> <folders> <replaces>      the run ended normally: its counts of steps,
//                                              folders and replaced files, so that a
//                                              summary reads only the tail
//
// Version 1 had the same lines without checksums, identities, destination and counts, and
// kept the undone mark inside the journal; it is still read. Marks now live beside the
// journal (JournalStore), which only its own run ever writes.
namespace journalformat {

inline constexpr int kVersion = 2;

QByteArray header(NameMode mode, const JournalFolder& source, const JournalFolder& destination,
                  const QDateTime& started);

// Each of these appends its line to record, which a run reuses from step to step.
void appendFolderLine(QByteArray& record, const JournalFolder& folder);
void appendContentLine(QByteArray& record, const QByteArray& content);
void appendCreateLine(QByteArray& record, QStringView name);
void appendReplaceLine(QByteArray& record, QStringView name, QStringView temporaryName,
                       std::optional<qint64> oldModified, const QByteArray& oldContent);
void appendRenameLine(QByteArray& record, QStringView from, QStringView to);
void appendFailedLine(QByteArray& record, QStringView name);
void appendMakeFolderLine(QByteArray& record, QStringView name);
QByteArray finishedLine(qint64 steps, qint64 folders, qint64 replaces);

// A folder as the journal keeps it: absolute and clean, so that an undo from any working
// folder finds it, with its separator at the end.
QString absoluteFolder(const QString& folder);

// One line of a journal, without its line end, taken apart; none when its checksum (in
// version 2) does not hold.
struct Line {
    QByteArrayView keyword;
    QList<QByteArrayView> fields;  // after the keyword
};
std::optional<Line> splitLine(QByteArrayView line, int version);

// The version a journal's first line names, without its line end; none when it is no journal
// this program reads.
std::optional<int> versionOf(QByteArrayView firstLine);

QString decodeName(QByteArrayView field);
std::optional<JournalFolder> decodeFolder(const Line& line);

}  // namespace journalformat
