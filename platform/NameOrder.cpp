#include "platform/NameOrder.h"

#include <QByteArrayView>

#include <algorithm>

namespace {

// The bytes of one folded code unit, in an encoding whose byte order is the order of the units:
// ASCII in one byte, every other unit in three (0x80-0x8F, then two bytes of 0x40-0x7F). No byte
// is zero, so a key padded with zeros sorts before every longer key it begins. ASCII names, the
// most common, then fit whole into the head of their sort entry.
char* putUnit(char* out, char16_t unit) {
    if (unit < 0x80) {
        *out++ = char(unit);
    } else {
        *out++ = char(0x80 | (unit >> 12));
        *out++ = char(0x40 | ((unit >> 6) & 0x3F));
        *out++ = char(0x40 | (unit & 0x3F));
    }
    return out;
}

// Eight bytes of a key from its byte from on, zeros past its end, read so that comparing the
// integers compares the bytes.
quint64 headWord(const char* key, qsizetype size, qsizetype from) {
    quint64 value = 0;
    for (qsizetype i = from; i < from + 8; ++i)
        value = (value << 8) | (i < size ? static_cast<unsigned char>(key[i]) : 0u);
    return value;
}

struct SortEntry {
    quint64 head[2];
    qsizetype index;
};

}  // namespace

std::vector<qsizetype> caseInsensitiveOrder(const QStringList& names) {
    // Each name is folded once into one buffer of keys; the sort compares the heads of the keys
    // as integers, and reads the buffer only where two heads are equal.
    std::vector<char> keys;
    std::vector<qsizetype> starts;
    starts.reserve(size_t(names.size()) + 1);
    std::vector<SortEntry> entries(size_t(names.size()));
    for (qsizetype i = 0; i < names.size(); ++i) {
        const QString& name = names[i];
        const size_t start = keys.size();
        starts.push_back(qsizetype(start));
        keys.resize(start + 3 * size_t(name.size()));
        char* out = keys.data() + start;
        const bool ascii =
            std::all_of(name.cbegin(), name.cend(), [](QChar c) { return c.unicode() < 0x80; });
        if (ascii) {
            // ASCII folds to lower case, the same as the general rule gives, without a copy.
            for (const QChar c : name) {
                const char16_t unit = c.unicode();
                *out++ = char(unit >= u'A' && unit <= u'Z' ? unit + (u'a' - u'A') : unit);
            }
        } else {
            for (const QChar c : name.toCaseFolded()) out = putUnit(out, c.unicode());
        }
        keys.resize(size_t(out - keys.data()));
        const qsizetype size = qsizetype(keys.size() - start);
        const char* key = keys.data() + start;
        entries[size_t(i)] = {{headWord(key, size, 0), headWord(key, size, 8)}, i};
    }
    starts.push_back(qsizetype(keys.size()));
    const auto key = [&](qsizetype i) {
        return QByteArrayView(keys.data() + starts[size_t(i)],
                              starts[size_t(i) + 1] - starts[size_t(i)]);
    };
    std::sort(entries.begin(), entries.end(), [&](const SortEntry& a, const SortEntry& b) {
        if (a.head[0] != b.head[0]) return a.head[0] < b.head[0];
        if (a.head[1] != b.head[1]) return a.head[1] < b.head[1];
        const int byKey = key(a.index).compare(key(b.index));
        return byKey != 0 ? byKey < 0 : names[a.index] < names[b.index];
    });
    std::vector<qsizetype> order;
    order.reserve(entries.size());
    for (const SortEntry& entry : entries) order.push_back(entry.index);
    return order;
}
