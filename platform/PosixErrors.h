#pragma once

#include "platform/FileSystem.h"

// The reason for an errno value; 0 gives None.
FileError fromErrno(int code);
