#pragma once

#include "platform/FileSystem.h"

#include <QString>

// The reason for an errno value; 0 gives None. A code that maps to Other is kept, per thread,
// for lastOtherErrorText().
FileError fromErrno(int code);

// The system's own words for the last errno of this thread that fromErrno() mapped to Other,
// e.g. "Invalid argument"; empty before the first.
QString lastOtherErrorText();
