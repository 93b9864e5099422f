#pragma once

#include <QStringList>

// brindle-batch: what the main window's runs, plan, history and undo do, from the command
// line. Takes the arguments after the program's name and gives the exit status: 0 every file
// done (a dry run: no row that a run would skip), 1 some failed or were skipped, 2 nothing
// done (bad usage, an unreadable settings file or folder, an empty folder, no mode).
int runBatchCommand(const QStringList& arguments);
