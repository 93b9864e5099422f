#include "platform/CodePage932.h"

#include <QList>

#include <iconv.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace codepage932 {
namespace {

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

    // Converts all of in; on a sequence it cannot convert it appends substitute and skips
    // skip bytes of the input.
    QByteArray convert(const char* in, size_t inLeft, QByteArrayView substitute, size_t skip) {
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
            const size_t step = std::min(skip, inLeft);
            inPtr += step;
            inLeft -= step;
            if (size_t(out.size()) - produced < size_t(substitute.size()))
                out.resize(out.size() * 2 + 16);
            std::memcpy(out.data() + produced, substitute.data(), size_t(substitute.size()));
            produced += size_t(substitute.size());
            if (inLeft == 0) break;
        }
        out.resize(qsizetype(produced));
        return out;
    }

private:
    iconv_t m_handle;
};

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
    thread_local Converter toCp932("CP932", "UTF-32LE");
    const QList<uint> ucs4 = text.toUcs4();
    return toCp932.convert(reinterpret_cast<const char*>(ucs4.constData()), size_t(ucs4.size()) * 4,
                           "?", 4);
}

QString decode(QByteArrayView bytes) {
    if (isAscii(bytes)) return QString::fromLatin1(bytes);
    thread_local Converter fromCp932("UTF-8", "CP932");
    return QString::fromUtf8(
        fromCp932.convert(bytes.data(), size_t(bytes.size()), "\xEF\xBF\xBD", 1));
}

}  // namespace codepage932
