#pragma once

#include <QIcon>

// The program's icon, a stack of three sheets, at 16 and 32 pixels.
QIcon programIcon();
