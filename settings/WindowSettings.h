#pragma once

#include "settings/SettingsControls.h"

#include <QString>

// The main window's settings in the profile file at iniPath: section TextSection with the
// seven texts (Path1, Path2, Head, Second, Kakutyousi, Kugiri, Comment) and section
// ValueSection with the seven check-box states (Option1 to Option7, "0"/"1"/"2") and the two
// mode buttons (Option8, Option9, "True"/"False").

// Writes all sixteen keys in that order. Shows nothing and keeps the old file when the
// file cannot be written. Creates the file's folder when it is missing.
void saveWindowSettings(const SettingsControls& controls, const QString& iniPath);

// Reads the sixteen keys and assigns them: the seven texts, then the two mode buttons, then
// the seven check boxes, so that the controls' handlers see the values in that order. A key
// that is missing sets an empty text or an unchecked box and leaves a mode button alone; a
// check-box value outside 0 to 2 leaves the box as it was. Nothing is reported.
void loadWindowSettings(SettingsControls& controls, const QString& iniPath);
