#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include <optional>

// Code page 932 (Windows-31J: Shift-JIS with the NEC and IBM extensions), the code page of
// the settings file and the dummy files, so that both move unchanged to Japanese Windows. As in
// Microsoft's table, the single bytes 0x80, 0xA0 and 0xFD to 0xFF stand for U+0080 and U+F8F0
// to U+F8F3, both ways.
namespace codepage932 {

// A character that the code page cannot represent becomes "?".
QByteArray encode(QStringView text);

// The same, except that a character the code page cannot represent becomes its UTF-8 bytes
// percent-encoded ("%F0%9F%98%80") and "%" becomes "%25", so that nothing is lost and
// percent-decoding gives the text back.
QByteArray encodePercent(QStringView text);

// A byte sequence that is not valid code page 932 becomes U+FFFD, one per bad sequence.
QString decode(QByteArrayView bytes);

// The text of a file name in the code page, or nothing when bytes hold a sequence that is not
// valid. The single bytes 0x80, 0xA0 and 0xFD to 0xFF, which stand for characters in text
// files, are not valid here: no Japanese system makes a file name of them.
std::optional<QString> decodeName(QByteArrayView bytes);

}  // namespace codepage932
