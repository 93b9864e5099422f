#pragma once

#include "form/FormValues.h"

#include <QString>

// The main window's values in the profile file at iniPath, under the keys of formkeys:
// section TextSection with the seven texts and section ValueSection with the seven check-box
// states ("0"/"1"/"2") and the two mode buttons ("True"/"False"); section OptionSection with
// the menu's options ("True"/"False"), written only once one is on or the file has its key.

// Writes all sixteen keys in that order. Shows nothing; keeps the old file and gives false
// when the file cannot be read or written, or cannot keep its owner. Creates the file's folder
// when it is missing.
bool saveWindowSettings(const FormValues& values, const QString& iniPath);

// Reads the sixteen keys as the window takes them over its current values: a missing text
// is empty and a missing or unreadable check-box state is 0. A check-box state is any 16-bit
// number, which the window refuses outside 0 to 2. A missing or unreadable mode key leaves
// its button as assigning the keys in order would leave it. Nothing is reported.
FormValues loadWindowSettings(const QString& iniPath, const FormValues& current);
