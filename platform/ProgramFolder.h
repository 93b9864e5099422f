#pragma once

#include <QString>

// The folder that holds the program file, without a trailing separator (except for "/").
// Needs the application object.
QString programFolder();

// Where the settings file lives: Brindle.ini beside the program, or, when the program's folder
// cannot be written or is one of the system's program folders (an installed copy), in the
// user's configuration folder for this application. The configuration folder may not exist
// yet; the saver creates it.
QString settingsFilePath();

// The same choice between two given folders.
QString settingsFilePath(const QString& programFolder, const QString& configFolder);
