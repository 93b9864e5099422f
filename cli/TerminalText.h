#pragma once

#include <QByteArray>
#include <QStringView>

// Texts on their way to a terminal, a file or a pipe, in UTF-8. A file name may hold anything
// but "/" and NUL, so no control character of one reaches the output as itself: it is written
// as \xHH, as is each byte of a name that is not UTF-8.
namespace terminaltext {

// One tab-separated field of a line: a backslash, a tab, a line feed and a carriage return are
// written \\, \t, \n and \r, so that every line keeps its fields.
QByteArray field(QStringView text);

// A message of one or more lines: its own line feeds stay, every other control is escaped.
QByteArray message(QStringView text);

}  // namespace terminaltext
