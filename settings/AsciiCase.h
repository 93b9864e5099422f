#pragma once

#include <QStringView>

// Whether a and b are the same text when only the ASCII letters fold, as the profile
// functions compare section names, keys and the words "True" and "False".
bool equalsIgnoringAsciiCase(QStringView a, QStringView b);
