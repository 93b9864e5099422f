#pragma once

#include "form/FormValues.h"

#include <QString>

// The values the main window holds once it has started on the settings file at iniPath, so
// that the command line composes the same names as the window would. The window is built in
// dummy mode with only Check3 checked; it assigns the file's values over that, refusing a
// check-box state outside 0 to 2, then checks Check3 again (whose handler clears Check4 when
// Check3 was not checked) and forces the extension "txt" and the separator "_".
FormValues windowValuesAfterStartUp(const QString& iniPath);
