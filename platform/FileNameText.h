#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include <optional>

// File names are bytes; the program handles them as text. A name that is valid UTF-8 reads as
// that text. Any byte that is not part of valid UTF-8 reads as a lone surrogate U+DC80 to
// U+DCFF, which no valid name gives, so every name goes back to exactly its bytes: a file
// whose name is not UTF-8 is still found, renamed and undone under its own name.
namespace filenametext {

QString fromBytes(QByteArrayView bytes);
QByteArray toBytes(QStringView text);

// Gives put (a function of one unsigned char) the UTF-8 bytes of text one by one and returns
// true, when text lies in the Basic Multilingual Plane and holds no escaped byte: the usual
// case, taken without a copy. Returns false at the first unit that is not so, when put has
// had the bytes of the units before it.
template <typename Put>
bool putPlaneBytes(QStringView text, Put put) {
    for (const QChar c : text) {
        const char16_t unit = c.unicode();
        if (unit < 0x80) {
            put(static_cast<unsigned char>(unit));
        } else if (unit < 0x800) {
            put(static_cast<unsigned char>(0xC0 | (unit >> 6)));
            put(static_cast<unsigned char>(0x80 | (unit & 0x3F)));
        } else if (!c.isSurrogate()) {
            put(static_cast<unsigned char>(0xE0 | (unit >> 12)));
            put(static_cast<unsigned char>(0x80 | ((unit >> 6) & 0x3F)));
            put(static_cast<unsigned char>(0x80 | (unit & 0x3F)));
        } else {
            return false;
        }
    }
    return true;
}

// Appends the bytes of text to bytes.
void appendBytes(QByteArray& bytes, QStringView text);

// The name's bytes for people to read: UTF-8, with each byte that is not UTF-8 as "\xHH".
QByteArray toPrintable(QStringView text);

// Where the last unit of text stands, or -1. A plain scan from the end: QString's search
// costs more than the rest of a look-up on short names and paths.
inline qsizetype lastIndexOfUnit(QStringView text, char16_t unit) {
    qsizetype at = text.size() - 1;
    while (at >= 0 && text[at] != unit) --at;
    return at;
}

// Whether the name holds bytes that are not UTF-8, and so is not its own text.
bool hasEscapes(QStringView name);

// The text a name is composed from: the name itself when it is UTF-8, else its code page 932
// reading (old Japanese discs and archives; see codepage932::decodeName), or nothing when it
// reads as neither.
std::optional<QString> readable(const QString& name);

}  // namespace filenametext
