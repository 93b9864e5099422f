/*
 * Compares two texts unit by unit with only A to Z lowered, so "K" equals "k" but "É" differs from
 * "é".
 */
#include "settings/AsciiCase.h"

namespace {

char16_t asciiLower(char16_t c) {
    return c >= u'A' && c <= u'Z' ? char16_t(c + (u'a' - u'A')) : c;
}

}  // namespace

bool equalsIgnoringAsciiCase(QStringView a, QStringView b) {
    if (a.size() != b.size()) return false;
    for (qsizetype i = 0; i < a.size(); ++i)
        if (asciiLower(a[i].unicode()) != asciiLower(b[i].unicode())) return false;
    return true;
}
