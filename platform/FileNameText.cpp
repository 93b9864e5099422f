#include "platform/FileNameText.h"

#include "platform/CodePage932.h"

#include <QStringDecoder>

#include <algorithm>

namespace filenametext {

namespace {

constexpr char16_t kFirstEscape = 0xDC80;
constexpr char16_t kLastEscape = 0xDCFF;

// An escaped byte is a low surrogate on its own; after a high surrogate it is half of a
// character beyond the Basic Multilingual Plane.
bool isEscapeAt(QStringView text, qsizetype i) {
    const char16_t c = text[i].unicode();
    return c >= kFirstEscape && c <= kLastEscape && (i == 0 || !text[i - 1].isHighSurrogate());
}

bool isContinuation(unsigned char byte) {
    return (byte & 0xC0) == 0x80;
}

// The length of the valid UTF-8 sequence at the start of bytes, or 0 when there is none.
qsizetype validSequenceLength(QByteArrayView bytes) {
    const auto byte = [&](qsizetype i) { return static_cast<unsigned char>(bytes[i]); };
    const unsigned char lead = byte(0);
    qsizetype length = 0;
    char32_t lowest = 0;
    char32_t code = 0;
    if (lead < 0x80) return 1;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2, lowest = 0x80, code = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3, lowest = 0x800, code = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4, lowest = 0x10000, code = lead & 0x07;
    } else {
        return 0;
    }
    if (bytes.size() < length) return 0;
    for (qsizetype i = 1; i < length; ++i) {
        if (!isContinuation(byte(i))) return 0;
        code = (code << 6) | (byte(i) & 0x3F);
    }
    const bool surrogate = code >= 0xD800 && code <= 0xDFFF;
    return code < lowest || code > 0x10FFFF || surrogate ? 0 : length;
}

QString escapedReading(QByteArrayView bytes) {
    QString text;
    text.reserve(bytes.size());
    qsizetype i = 0;
    while (i < bytes.size()) {
        const qsizetype length = validSequenceLength(bytes.sliced(i));
        if (length == 0) {
            text += QChar(char16_t(kFirstEscape - 0x80 + static_cast<unsigned char>(bytes[i])));
            ++i;
            continue;
        }
        text += QString::fromUtf8(bytes.sliced(i, length));
        i += length;
    }
    return text;
}

// UTF-8 of text, with each escaped byte given to put.
template <typename Put>
QByteArray withEscapesAs(QStringView text, Put put) {
    if (!hasEscapes(text)) return text.toUtf8();
    QByteArray bytes;
    bytes.reserve(text.size() * 3);
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (!isEscapeAt(text, i)) continue;
        bytes += text.sliced(start, i - start).toUtf8();
        put(bytes, char(text[i].unicode() - kFirstEscape + 0x80));
        start = i + 1;
    }
    bytes += text.sliced(start).toUtf8();
    return bytes;
}

}  // namespace

QString fromBytes(QByteArrayView bytes) {
    // Most names are ASCII, which reads the same in every encoding.
    if (std::all_of(bytes.begin(), bytes.end(), [](char c) { return uchar(c) < 0x80; }))
        return QString::fromLatin1(bytes);
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(bytes);
    return decoder.hasError() ? escapedReading(bytes) : text;
}

QByteArray toBytes(QStringView text) {
    QByteArray bytes;
    appendBytes(bytes, text);
    return bytes;
}

void appendBytes(QByteArray& bytes, QStringView text) {
    const qsizetype start = bytes.size();
    bytes.resize(start + 3 * text.size());
    char* out = bytes.data() + start;
    if (putPlaneBytes(text, [&out](unsigned char byte) { *out++ = char(byte); })) {
        bytes.truncate(out - bytes.constData());
        return;
    }
    // Escaped bytes and characters beyond the Basic Multilingual Plane take the long way.
    bytes.truncate(start);
    bytes += withEscapesAs(text, [](QByteArray& raw, char byte) { raw += byte; });
}

QByteArray toPrintable(QStringView text) {
    return withEscapesAs(text, [](QByteArray& bytes, char byte) {
        bytes += "\\x" + QByteArray::number(static_cast<unsigned char>(byte), 16).toUpper();
    });
}

bool hasEscapes(QStringView text) {
    // Almost no name has one: a scan without branches rules most names out at once.
    const char16_t* units = text.utf16();
    bool candidate = false;
    for (qsizetype i = 0; i < text.size(); ++i)
        candidate |= char16_t(units[i] - kFirstEscape) <= kLastEscape - kFirstEscape;
    if (!candidate) return false;
    for (qsizetype i = 0; i < text.size(); ++i)
        if (isEscapeAt(text, i)) return true;
    return false;
}

std::optional<QString> readable(const QString& name) {
    if (!hasEscapes(name)) return name;
    return codepage932::decodeName(toBytes(name));
}

}  // namespace filenametext
