#include "naming/NameStates.h"

#include <QRandomGenerator>
#include <QString>

#include <gtest/gtest.h>

#include <map>

namespace {

// Names that differ only in letter case, in their last character, or by a prefix of one
// another, among Japanese ones: each is its own key.
QString nameNumbered(int i) {
    switch (i % 4) {
        case 0:
            return QStringLiteral("file%1.txt").arg(i / 4);
        case 1:
            return QStringLiteral("FILE%1.txt").arg(i / 4);
        case 2:
            return QStringLiteral("file%1.tx").arg(i / 4);
        default:
            return QStringLiteral("写真_%1_2026年1月5日_1,KB_CD-R 01.txt").arg(i / 4);
    }
}

TEST(NameStates, KeepsOneStatePerExactNameAsTheTableGrows) {
    NameStates states;
    std::map<QString, quint8> expected;
    QRandomGenerator random(7);
    for (int step = 0; step < 20000; ++step) {
        const QString name = nameNumbered(int(random.bounded(8000)));
        const auto bit = quint8(1u << random.bounded(2));
        states[name] |= bit;
        expected[name] |= bit;
    }
    for (int i = 0; i < 8000; ++i) {
        const QString name = nameNumbered(i);
        const auto known = expected.find(name);
        EXPECT_EQ(states[name], known == expected.end() ? 0 : known->second) << name.toStdString();
    }
}

}  // namespace
