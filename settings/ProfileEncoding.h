#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

// The text encoding of a profile file, told by its byte-order mark: UTF-8, UTF-16 little-endian
// or UTF-16 big-endian after theirs, code page 932 without one.
//
// The characters that give the file its form (CR, LF, blanks, "[", "]", "=") are ASCII and take
// one code unit each. CR, LF, blanks and "=" never occur inside another character; "[" and "]"
// can be code page 932 trail bytes.
class ProfileEncoding {
public:
    // Code page 932, as for a file that does not exist yet.
    ProfileEncoding() = default;

    static ProfileEncoding detect(QByteArrayView bytes);

    // Empty for code page 932.
    QByteArrayView byteOrderMark() const;

    // Bytes per code unit: 2 for UTF-16, 1 otherwise.
    qsizetype unitSize() const { return isUtf16() ? 2 : 1; }

    // The code unit that begins at byte offset of bytes.
    char16_t unitAt(QByteArrayView bytes, qsizetype offset) const {
        const auto byte = [&](qsizetype i) { return char16_t(static_cast<uchar>(bytes[i])); };
        switch (m_kind) {
            case Kind::Utf16LE:
                return char16_t(byte(offset) | byte(offset + 1) << 8);
            case Kind::Utf16BE:
                return char16_t(byte(offset) << 8 | byte(offset + 1));
            default:
                return byte(offset);
        }
    }

    // The byte offset of the first code unit equal to unit, or -1.
    qsizetype indexOf(QByteArrayView bytes, char16_t unit) const;

    // The byte offset of the first CR or LF at or after from, or the size of bytes.
    qsizetype lineBreak(QByteArrayView bytes, qsizetype from) const;

    // UTF-16 code units convert one by one, lone surrogates included, so that a value reads as
    // it stands. bytes must hold whole code units.
    QString decode(QByteArrayView bytes) const;
    QByteArray encode(QStringView text) const;

private:
    enum class Kind { CodePage932, Utf8, Utf16LE, Utf16BE };

    explicit ProfileEncoding(Kind kind) : m_kind(kind) {}
    bool isUtf16() const { return m_kind == Kind::Utf16LE || m_kind == Kind::Utf16BE; }

    Kind m_kind = Kind::CodePage932;
};
