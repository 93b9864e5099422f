/*
 * Recognises a profile file's encoding from its first bytes and then searches, decodes and encodes
 * in it. The searches work on raw bytes and return byte offsets, so a caller can cut out a piece
 * and pass just that to decode. UTF-16 is handled here unit by unit, while UTF-8 goes to Qt and
 * code page 932 to its own converter.
 */
#include "settings/ProfileEncoding.h"

#include "platform/CodePage932.h"

namespace {

constexpr QByteArrayView utf8Bom("\xEF\xBB\xBF");
constexpr QByteArrayView utf16LeBom("\xFF\xFE");
constexpr QByteArrayView utf16BeBom("\xFE\xFF");

}  // namespace

ProfileEncoding ProfileEncoding::detect(QByteArrayView bytes) {
    if (bytes.startsWith(utf8Bom)) return ProfileEncoding(Kind::Utf8);
    if (bytes.startsWith(utf16LeBom)) return ProfileEncoding(Kind::Utf16LE);
    if (bytes.startsWith(utf16BeBom)) return ProfileEncoding(Kind::Utf16BE);
    return ProfileEncoding(Kind::CodePage932);
}

QByteArrayView ProfileEncoding::byteOrderMark() const {
    switch (m_kind) {
        case Kind::Utf8:
            return utf8Bom;
        case Kind::Utf16LE:
            return utf16LeBom;
        case Kind::Utf16BE:
            return utf16BeBom;
        default:
            return {};
    }
}

qsizetype ProfileEncoding::indexOf(QByteArrayView bytes, char16_t unit) const {
    if (!isUtf16()) return bytes.indexOf(char(unit));
    // Steps by whole units, so a byte that is half of another character cannot match; an odd last
    // byte is ignored.
    for (qsizetype i = 0; i + 1 < bytes.size(); i += 2)
        if (unitAt(bytes, i) == unit) return i;
    return -1;
}

qsizetype ProfileEncoding::lineBreak(QByteArrayView bytes, qsizetype from) const {
    const qsizetype unit = unitSize();
    // In UTF-16, from must lie on a unit boundary, or every unit would be read from halves of two
    // neighbours.
    for (qsizetype i = from; i + unit <= bytes.size(); i += unit) {
        const char16_t c = unitAt(bytes, i);
        if (c == u'\r' || c == u'\n') return i;
    }
    return bytes.size();
}

QString ProfileEncoding::decode(QByteArrayView bytes) const {
    if (m_kind == Kind::Utf8) return QString::fromUtf8(bytes);
    if (!isUtf16()) return codepage932::decode(bytes);
    QString text(bytes.size() / 2, Qt::Uninitialized);
    for (qsizetype i = 0; i < text.size(); ++i) text[i] = QChar(unitAt(bytes, 2 * i));
    return text;
}

QByteArray ProfileEncoding::encode(QStringView text) const {
    if (m_kind == Kind::Utf8) return text.toUtf8();
    if (!isUtf16()) return codepage932::encode(text);
    QByteArray bytes(text.size() * 2, Qt::Uninitialized);
    // The high byte's place within each pair: U+3042 becomes 30 42 in big-endian and 42 30 in
    // little-endian.
    const int high = m_kind == Kind::Utf16BE ? 0 : 1;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i].unicode();
        bytes[2 * i + high] = char(unit >> 8);
        bytes[2 * i + 1 - high] = char(unit & 0xFF);
    }
    return bytes;
}
