#include "platform/CodePage932.h"

#include <QList>

#include <iconv.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace codepage932 {
namespace {

// What the output gets for an input sequence that iconv cannot convert, and how many input
// bytes that sequence takes.
struct Fallback {
    QByteArrayView output;
    size_t skip;
};

using FallbackFunction = Fallback (*)(const char* in, size_t inLeft);

// One converter per direction and thread; iconv_open is too slow to repeat for every file.
class Converter {
public:
    Converter(const char* to, const char* from) : m_handle(iconv_open(to, from)) {
        if (m_handle == reinterpret_cast<iconv_t>(-1))
            throw std::runtime_error("code page 932 converter unavailable");
    }
    ~Converter() { iconv_close(m_handle); }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    // Converts all of in, each sequence that iconv cannot convert through fallback.
    QByteArray convert(const char* in, size_t inLeft, FallbackFunction fallback) {
        iconv(m_handle, nullptr, nullptr, nullptr, nullptr);
        QByteArray out;
        out.resize(qsizetype(inLeft * 2 + 16));
        char* inPtr = const_cast<char*>(in);
        size_t produced = 0;
        while (true) {
            char* outPtr = out.data() + produced;
            size_t outLeft = size_t(out.size()) - produced;
            const size_t rc = iconv(m_handle, &inPtr, &inLeft, &outPtr, &outLeft);
            produced = size_t(outPtr - out.data());
            if (rc != size_t(-1)) {
                outPtr = out.data() + produced;
                outLeft = size_t(out.size()) - produced;
                if (iconv(m_handle, nullptr, nullptr, &outPtr, &outLeft) != size_t(-1)) {
                    produced = size_t(outPtr - out.data());
                    break;
                }
                out.resize(out.size() * 2);
                continue;
            }
            if (errno == E2BIG) {
                out.resize(out.size() * 2 + 16);
                continue;
            }
            // EILSEQ, or EINVAL for a sequence cut short at the end of the input.
            const Fallback substitute = fallback(inPtr, inLeft);
            const size_t step = std::min(substitute.skip, inLeft);
            inPtr += step;
            inLeft -= step;
            const auto substituteSize = size_t(substitute.output.size());
            if (size_t(out.size()) - produced < substituteSize) out.resize(out.size() * 2 + 16);
            std::memcpy(out.data() + produced, substitute.output.data(), substituteSize);
            produced += substituteSize;
            if (inLeft == 0) break;
        }
        out.resize(qsizetype(produced));
        return out;
    }

private:
    iconv_t m_handle;
};

Converter& toCp932() {
    thread_local Converter converter("CP932", "UTF-32LE");
    return converter;
}

// Single bytes that Microsoft's table of code page 932 maps and iconv's does not, each with its
// character and that character in UTF-8.
struct SingleByte {
    char byte;
    char32_t character;
    const char* utf8;
};

constexpr SingleByte extraSingleBytes[] = {
    {'\x80', U'\u0080', "\xC2\x80"},     {'\xA0', U'\uF8F0', "\xEF\xA3\xB0"},
    {'\xFD', U'\uF8F1', "\xEF\xA3\xB1"}, {'\xFE', U'\uF8F2', "\xEF\xA3\xB2"},
    {'\xFF', U'\uF8F3', "\xEF\xA3\xB3"},
};

// Input is UTF-32LE; anything but those characters becomes "?".
Fallback encodeFallback(const char* in, size_t inLeft) {
    if (inLeft >= 4) {
        const auto byte = [&](int i) { return char32_t(static_cast<unsigned char>(in[i])); };
        const char32_t character = byte(0) | byte(1) << 8 | byte(2) << 16 | byte(3) << 24;
        for (const SingleByte& single : extraSingleBytes)
            if (single.character == character) return {QByteArrayView(&single.byte, 1), 4};
    }
    return {"?", 4};
}

// Input is UTF-32LE; anything but those characters becomes its UTF-8 bytes percent-encoded.
Fallback percentFallback(const char* in, size_t inLeft) {
    if (inLeft < 4) return {"?", inLeft};
    const Fallback single = encodeFallback(in, inLeft);
    if (single.output != QByteArrayView("?")) return single;
    const auto byte = [&](int i) { return char32_t(static_cast<unsigned char>(in[i])); };
    const char32_t character = byte(0) | byte(1) << 8 | byte(2) << 16 | byte(3) << 24;
    // The longest UTF-8 sequence is four bytes, each three characters here.
    thread_local char text[12];
    const QByteArray utf8 = QString::fromUcs4(&character, 1).toUtf8();
    static constexpr char kHex[] = "0123456789ABCDEF";
    size_t length = 0;
    for (const char b : utf8) {
        const auto u = static_cast<unsigned char>(b);
        text[length++] = '%';
        text[length++] = kHex[u >> 4];
        text[length++] = kHex[u & 0xF];
    }
    return {QByteArrayView(text, qsizetype(length)), 4};
}

// Output is UTF-8; a byte of any other bad sequence becomes U+FFFD.
Fallback decodeFallback(const char* in, size_t) {
    for (const SingleByte& single : extraSingleBytes)
        if (single.byte == *in) return {single.utf8, 1};
    return {"\xEF\xBF\xBD", 1};
}

// Output is UTF-8; a byte of any bad sequence, the text files' single bytes too, becomes U+FFFD.
Fallback refusingFallback(const char*, size_t) {
    return {"\xEF\xBF\xBD", 1};
}

Converter& fromCodePage() {
    thread_local Converter converter("UTF-8", "CP932");
    return converter;
}

bool isAscii(QStringView text) {
    for (QChar c : text)
        if (c.unicode() >= 0x80) return false;
    return true;
}

bool isAscii(QByteArrayView bytes) {
    for (char b : bytes)
        if (static_cast<unsigned char>(b) >= 0x80) return false;
    return true;
}

}  // namespace

QByteArray encode(QStringView text) {
    // Code page 932 is a superset of ASCII except for 0x5C and 0x7E, which it keeps as
    // the same bytes, so plain ASCII passes through unchanged.
    if (isAscii(text)) return text.toLatin1();
    const QList<uint> ucs4 = text.toUcs4();
    return toCp932().convert(reinterpret_cast<const char*>(ucs4.constData()),
                             size_t(ucs4.size()) * 4, encodeFallback);
}

QByteArray encodePercent(QStringView text) {
    QByteArray out;
    // "%" is ASCII and so passes any converter: its escape is put in around the converted parts.
    qsizetype start = 0;
    while (true) {
        const qsizetype percent = text.indexOf(u'%', start);
        const QStringView part = text.sliced(start, (percent < 0 ? text.size() : percent) - start);
        if (isAscii(part)) {
            out += part.toLatin1();
        } else {
            const QList<uint> ucs4 = part.toUcs4();
            out += toCp932().convert(reinterpret_cast<const char*>(ucs4.constData()),
                                     size_t(ucs4.size()) * 4, percentFallback);
        }
        if (percent < 0) return out;
        out += "%25";
        start = percent + 1;
    }
}

QString decode(QByteArrayView bytes) {
    if (isAscii(bytes)) return QString::fromLatin1(bytes);
    return QString::fromUtf8(
        fromCodePage().convert(bytes.data(), size_t(bytes.size()), decodeFallback));
}

std::optional<QString> decodeName(QByteArrayView bytes) {
    if (isAscii(bytes)) return QString::fromLatin1(bytes);
    QString text = QString::fromUtf8(
        fromCodePage().convert(bytes.data(), size_t(bytes.size()), refusingFallback));
    // No valid sequence reads as U+FFFD; the fallback gives it for bad bytes only.
    if (text.contains(QChar::ReplacementCharacter)) return std::nullopt;
    return text;
}

}  // namespace codepage932
