#include "dialogs/ScreenPlacement.h"

#include <gtest/gtest.h>

#include <ostream>

void PrintTo(const QRect& r, std::ostream* os) {
    *os << r.x() << ',' << r.y() << ' ' << r.width() << 'x' << r.height();
}

namespace {

// The free area of a 1,366 × 768 screen at 1× and of a 1,600 × 900 one at 2×, in
// device-independent pixels, each with a panel at its foot.
const QRect kLaptop(0, 0, 1366, 740);
const QRect kHalfScale(0, 0, 800, 422);
// The main window's frame: its fixed client area and a title bar.
const QSize kMainWindow(423, 390);
const QSize kList(762, 550);

TEST(ScreenPlacement, TheListGoesBesideTheMainWindowWhereThereIsRoomElseOverIt) {
    const struct {
        const char* name;
        QRect owner;
        QRect available;
        QRect expected;
    } cases[] = {
        {"room to the right", QRect(QPoint(40, 60), kMainWindow), kLaptop,
         QRect(QPoint(40 + 423 + 8, 60), kList)},
        {"room only to the left", QRect(QPoint(900, 100), kMainWindow), kLaptop,
         QRect(QPoint(900 - 8 - 762, 100), kList)},
        // Centred on a laptop: neither side has room, so it goes over the main window, offset,
        // and is lifted so that its foot stays on the screen.
        {"no room either side", QRect(QPoint(470, 180), kMainWindow), kLaptop,
         QRect(QPoint(470 + 48, 740 - 550), kList)},
        // At 2× the list is larger than the screen: it shrinks to it.
        {"a screen smaller than the list", QRect(QPoint(100, 10), kMainWindow), kHalfScale,
         QRect(800 - 762, 0, 762, 422)},
        // A second screen to the left of the first, with the main window on it.
        {"a screen left of the primary", QRect(QPoint(-1366 + 20, 30), kMainWindow),
         kLaptop.translated(-1366, 0), QRect(QPoint(-1366 + 20 + 423 + 8, 30), kList)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QRect placed = besideOwner(c.owner, kList, c.available);
        EXPECT_EQ(placed, c.expected);
        EXPECT_TRUE(c.available.contains(placed));
    }
}

TEST(ScreenPlacement, ARememberedPlaceIsBroughtBackOntoTheScreen) {
    const struct {
        const char* name;
        QRect kept;
        QRect available;
        QRect expected;
    } cases[] = {
        {"on screen", QRect(100, 50, 700, 500), kLaptop, QRect(100, 50, 700, 500)},
        {"off the right and the foot", QRect(1200, 600, 700, 500), kLaptop,
         QRect(666, 240, 700, 500)},
        {"off the left and the top", QRect(-3000, -40, 700, 500), kLaptop, QRect(0, 0, 700, 500)},
        {"larger than the screen now", QRect(50, 50, 1200, 700), kHalfScale, QRect(0, 0, 800, 422)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(insideScreen(c.kept, c.available), c.expected);
    }
}

}  // namespace
