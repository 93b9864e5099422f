#include "naming/FoldedName.h"

namespace {

struct CodePoint {
    char32_t folded;
    qsizetype width;  // in code units
};

inline CodePoint foldedAt(const char16_t* units, qsizetype size, qsizetype at) {
    const char16_t unit = units[at];
    if (unit < 0x80) return {unsigned(unit - u'A') < 26u ? char32_t(unit - u'A' + u'a') : unit, 1};
    // Kana, kanji and the scripts between them have no letter case: most of a Japanese name.
    if (unit >= 0x3000 && unit < 0xA640) return {unit, 1};
    if (QChar::isHighSurrogate(unit) && at + 1 < size && QChar::isLowSurrogate(units[at + 1]))
        return {QChar::toCaseFolded(QChar::surrogateToUcs4(unit, units[at + 1])), 2};
    return {QChar::toCaseFolded(char32_t(unit)), 1};
}

// Characters that NFC leaves alone in any text made of them only: those below the first
// combining mark (U+0300), and the kana, kanji and full-width forms of Japanese names
// without the combining marks among them.
inline bool leftAloneByNfc(char32_t c) {
    return c < 0x300 || (c >= 0x3000 && c <= 0x3029) || (c >= 0x3030 && c <= 0x3098) ||
           (c >= 0x309B && c <= 0x30FF) || (c >= 0x4E00 && c <= 0x9FFF) ||
           (c >= 0xFF01 && c <= 0xFF9F);
}

constexpr quint64 kFnvOffset = 0xcbf29ce484222325ULL;
constexpr quint64 kFnvPrime = 0x100000001b3ULL;
constexpr quint64 kOtherFnvOffset = 0x84222325cbf29ce4ULL;

}  // namespace

FoldedKey foldedKey(QStringView name) {
    const char16_t* units = name.utf16();
    const qsizetype size = name.size();
    // Two FNV lanes take the code points in turn, so that their multiplications overlap.
    quint64 hash = kFnvOffset;
    quint64 other = kOtherFnvOffset;
    bool mayNormalise = false;
    const auto mix = [&](quint64 lane, qsizetype& at) {
        const CodePoint point = foldedAt(units, size, at);
        at += point.width;
        if (!leftAloneByNfc(point.folded)) mayNormalise = true;
        return (lane ^ point.folded) * kFnvPrime;
    };
    for (qsizetype at = 0; at < size;) {
        hash = mix(hash, at);
        if (at < size) other = mix(other, at);
    }
    // The second lane is stirred before joining the first, so that a swap of code points
    // between the lanes changes the hash.
    hash ^= (other ^ (other >> 29)) * 0x9e3779b97f4a7c15ULL;
    // FNV mixes the low bits least, and the table indexes by them: a final mix (MurmurHash3's)
    // spreads every character over all bits.
    hash = (hash ^ (hash >> 33)) * 0xff51afd7ed558ccdULL;
    hash = (hash ^ (hash >> 33)) * 0xc4ceb9fe1a85ec53ULL;
    hash ^= hash >> 33;
    return {quint32(hash ^ (hash >> 32)), mayNormalise};
}

bool foldedEqual(QStringView a, QStringView b) {
    if (a == b) return true;
    const char16_t* left = a.utf16();
    const char16_t* right = b.utf16();
    qsizetype l = 0;
    qsizetype r = 0;
    while (l < a.size() && r < b.size()) {
        const CodePoint x = foldedAt(left, a.size(), l);
        const CodePoint y = foldedAt(right, b.size(), r);
        if (x.folded != y.folded) return false;
        l += x.width;
        r += y.width;
    }
    return l == a.size() && r == b.size();
}

QString normalisedForm(const QString& name, const FoldedKey& key) {
    if (!key.mayNormalise) return {};
    const QString folded = name.toCaseFolded();
    QString normalised = folded.normalized(QString::NormalizationForm_C);
    return normalised == folded ? QString() : normalised;
}
