/*
 * Turns text into output bytes in two passes: control characters are escaped first, then
 * filenametext::toPrintable() makes the bytes.
 */
#include "cli/TerminalText.h"

#include "platform/FileNameText.h"

#include <QString>

using namespace Qt::StringLiterals;

namespace {

bool isControl(char16_t unit) {
    return unit < 0x20 || unit == 0x7F;
}

QString withControlsEscaped(QStringView text, bool keepLineFeeds) {
    QString escaped;
    escaped.reserve(text.size());
    for (const QChar c : text) {
        const char16_t unit = c.unicode();
        if (unit == u'\n' && keepLineFeeds) {
            escaped += c;
        } else if (unit == u'\\' && !keepLineFeeds) {
            // Doubled in a field only, so that a real tab, written \t, differs from a backslash
            // followed by t, written \\t.
            escaped += u"\\\\"_s;
        } else if (unit == u'\t' && !keepLineFeeds) {
            // In a message a tab goes on to the hexadecimal form below, \x09.
            escaped += u"\\t"_s;
        } else if (unit == u'\n') {
            escaped += u"\\n"_s;
        } else if (unit == u'\r') {
            escaped += u"\\r"_s;
        } else if (isControl(unit)) {
            // Padded to two digits: 0x07 gives \x07 and 0x1B gives \x1B.
            escaped += u"\\x"_s + QString::number(unit, 16).rightJustified(2, u'0').toUpper();
        } else {
            escaped += c;
        }
    }
    return escaped;
}

}  // namespace

namespace terminaltext {

QByteArray field(QStringView text) {
    return filenametext::toPrintable(withControlsEscaped(text, false));
}

QByteArray message(QStringView text) {
    return filenametext::toPrintable(withControlsEscaped(text, true));
}

}  // namespace terminaltext
