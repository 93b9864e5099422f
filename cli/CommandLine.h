#pragma once

#include "naming/NameOptions.h"

#include <QString>
#include <QStringList>

#include <optional>

// How a dry run writes its plan: tab-separated lines for a terminal and scripts, or CSV for a
// spreadsheet, byte for byte the list window's export.
enum class PlanFormat { Tsv, Csv };

// What brindle-batch was asked to do.
struct CommandLine {
    std::optional<QString> settingsFile;
    // Read in place of the settings file, from the presets beside it.
    std::optional<QString> preset;
    std::optional<QString> sourceFolder;
    std::optional<QString> destinationFolder;
    std::optional<NameMode> mode;
    // Turn the window's menu options on for this run; the settings file may have them on too.
    bool recursive = false;
    QStringList excludedFolders;  // added to the settings file's for this run
    bool keepExtension = false;
    bool mediaFromLabel = false;
    bool commentFields = false;  // --fields
    bool dryRun = false;
    std::optional<PlanFormat> format;  // with dryRun only; tab-separated unless given
    bool history = false;
    bool undo = false;
    QString undoId;        // empty: the newest run not undone yet
    bool quiet = false;    // nothing on standard error when all went well
    bool verbose = false;  // a line on standard output for every file done
    bool help = false;
    bool version = false;
};

// Reads the arguments that follow the program's name. Long options take their value as the
// next argument or after "="; short ones are flags and can be given together ("-nq"). "--" ends
// the options. Gives nothing and sets error, naming what was wrong, on bad usage, which
// includes an option that the command given does not use.
std::optional<CommandLine> parseCommandLine(const QStringList& arguments, QString* error);

// The usage text of --help; every line fits 80 columns of a terminal.
QString usageText();
