#include "platform/NameOrder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

namespace {

// The order by its definition: case-folded names compared as UTF-16, then the exact names.
std::vector<qsizetype> plainOrder(const QStringList& names) {
    std::vector<qsizetype> order(size_t(names.size()));
    for (size_t i = 0; i < order.size(); ++i) order[i] = qsizetype(i);
    std::stable_sort(order.begin(), order.end(), [&](qsizetype a, qsizetype b) {
        const int folded = names[a].toCaseFolded().compare(names[b].toCaseFolded());
        return folded != 0 ? folded < 0 : names[a] < names[b];
    });
    return order;
}

QStringList namesInOrder(const QStringList& names, const std::vector<qsizetype>& order) {
    QStringList sorted;
    for (const qsizetype i : order) sorted.append(names[i]);
    return sorted;
}

TEST(NameOrder, SortsAsCaseFoldedUnitsThenExactNames) {
    // Units on both sides of every boundary of the keys: ASCII and control characters, letters
    // that fold, a unit above the surrogates, halves of a pair, an escaped byte, and a long
    // common prefix, so that names tie beyond the first 16 bytes of their keys.
    const QList<char16_t> units{u'\x01', u'0',   u'A',   u'a',   u'B',   u'b',   u'Z',   u'_',
                                u'~',    0x7F,   0xC9,   0xE9,   0x7C0,  0x800,  0x212A, u'k',
                                0x3042,  0xFF22, 0xFF42, 0xE000, 0xFFFF, 0xD83D, 0xDE00, 0xDC81};
    std::mt19937 random(20261222);
    QStringList names{QString(), u"photo0000000000001.jpg"_qs, u"PHOTO0000000000001.JPG"_qs,
                      u"photo000000000000"_qs, u"photo0000000000001"_qs};
    const QString prefix = u"photo00000000000"_qs;
    for (int n = 0; n < 3000; ++n) {
        QString name =
            random() % 2 == 0 ? prefix.left(int(random() % (prefix.size() + 1))) : QString();
        for (int length = int(random() % 8); length > 0; --length)
            name += QChar(units[qsizetype(random() % units.size())]);
        names.append(name);
    }
    EXPECT_EQ(namesInOrder(names, caseInsensitiveOrder(names)),
              namesInOrder(names, plainOrder(names)));
}

}  // namespace
