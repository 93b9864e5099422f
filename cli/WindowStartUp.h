#pragma once

#include "form/FormValues.h"

#include <QString>

// The values the main window holds once it has started on the settings file at iniPath, so
// that the command line composes the same names as the window would: the file's values over the
// laid-out window, by the rules of form/StartUpRules.h, with the mode buttons as assigning them
// in order leaves them.
FormValues windowValuesAfterStartUp(const QString& iniPath);
