/*
 * Checks that the list window's place is kept in the same file as the main window's settings
 * without either disturbing the other. Saves go through the real functions to a temporary file,
 * whose bytes are then compared, and the loader must give no place at all when a part is missing
 * or makes no sense.
 */
#include "form/FormValues.h"
#include "settings/ListWindowGeometry.h"
#include "settings/WindowSettings.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

namespace {

using namespace Qt::StringLiterals;

struct ListWindowGeometryTest : ::testing::Test {
    TempFolder folder;
    const QString path = folder.filePath(u"Brindle.ini"_s);
};

TEST_F(ListWindowGeometryTest, APlaceSurvivesInASectionOfItsOwnBesideTheWindowsSettings) {
    EXPECT_FALSE(loadListWindowGeometry(path).has_value());
    FormValues values;
    values.sourceFolder = u"/media/cd"_s;
    values.dummyMode = true;
    ASSERT_TRUE(saveWindowSettings(values, path));
    const QByteArray before = folder.read(u"Brindle.ini"_s);

    // A negative left edge is a valid place, unlike a negative size.
    ASSERT_TRUE(saveListWindowGeometry(QRect(-20, 35, 760, 520), path));
    const QByteArray after = folder.read(u"Brindle.ini"_s);
    // The main window's keys keep their bytes; the place follows them.
    EXPECT_TRUE(after.startsWith(before));
    EXPECT_EQ(after.mid(before.size()),
              "[ListWindowSection]\r\nLeft=-20\r\nTop=35\r\nWidth=760\r\nHeight=520\r\n");
    EXPECT_EQ(loadListWindowGeometry(path), QRect(-20, 35, 760, 520));

    // The main window's next save keeps it.
    values.head = u"H"_s;
    // The changed head makes this save rewrite the file, which must carry the foreign section
    // along.
    ASSERT_TRUE(saveWindowSettings(values, path));
    EXPECT_EQ(loadListWindowGeometry(path), QRect(-20, 35, 760, 520));
}

TEST_F(ListWindowGeometryTest, AnUnreadablePlaceIsNone) {
    // In turn: a missing height, a width that is no number, a zero width and a negative height.
    // One bad key discards the whole place.
    const char* const files[] = {
        "[ListWindowSection]\nLeft=1\nTop=2\nWidth=300\n",
        "[ListWindowSection]\nLeft=1\nTop=2\nWidth=wide\nHeight=200\n",
        "[ListWindowSection]\nLeft=1\nTop=2\nWidth=0\nHeight=200\n",
        "[ListWindowSection]\nLeft=1\nTop=2\nWidth=300\nHeight=-5\n",
    };
    for (const char* bytes : files) {
        SCOPED_TRACE(bytes);
        folder.addFile(u"Brindle.ini"_s, bytes);
        EXPECT_FALSE(loadListWindowGeometry(path).has_value());
    }
}

}  // namespace
