/*
 * Checks how the form's values are settled at start-up: the values as laid out, the filter that
 * refuses impossible check states among loaded ones, and the defaults forced over whatever came
 * in. Each test works on plain FormValues, with no window. Boxes are reached through the member
 * pointers in formkeys::kChecks, so one added there is covered too.
 */
#include "form/StartUpRules.h"

#include <gtest/gtest.h>

namespace {

TEST(StartUpRules, TheLaidOutWindowIsInDummyModeWithOnlyCheck3Checked) {
    const FormValues values = laidOutValues();
    EXPECT_TRUE(values.dummyMode);
    EXPECT_FALSE(values.renameMode);
    EXPECT_EQ(values.extension, u"txt");
    EXPECT_EQ(values.separator, u"_");
    // Comparing member pointers singles out addExtension, which is Check3 in these tests; every
    // other box must be 0.
    for (const formkeys::CheckKey& check : formkeys::kChecks)
        EXPECT_EQ(values.*check.value, check.value == &FormValues::addExtension ? 1 : 0)
            << check.key.toString().toStdString();
    for (QString FormValues::*text : {&FormValues::sourceFolder, &FormValues::destinationFolder,
                                      &FormValues::head, &FormValues::media, &FormValues::comment})
        EXPECT_TRUE((values.*text).isEmpty());
}

TEST(StartUpRules, ACheckStateOutsideZeroToTwoKeepsTheBoxAsItIs) {
    const struct {
        int loaded;
        int expected;
    } cases[] = {{0, 0}, {1, 1}, {2, 2}, {3, 7}, {-1, 7}, {32767, 7}, {-32768, 7}};
    for (const auto& c : cases) {
        for (const formkeys::CheckKey& check : formkeys::kChecks) {
            SCOPED_TRACE(check.key.toString().toStdString() + " = " + std::to_string(c.loaded));
            // Kept boxes hold 7, which no accepted load can give, so a 7 in the result must come
            // from kept. With 3 loaded in one box, that box ends as 7 and the others as their
            // loaded 2.
            FormValues kept;
            FormValues loaded;
            // Every other box loads a valid state of its own, which is taken.
            for (const formkeys::CheckKey& other : formkeys::kChecks) {
                kept.*other.value = 7;
                loaded.*other.value = 2;
            }
            loaded.*check.value = c.loaded;
            loaded.head = QStringLiteral("H");
            const FormValues taken = withRefusedCheckStates(loaded, kept);
            for (const formkeys::CheckKey& other : formkeys::kChecks)
                EXPECT_EQ(taken.*other.value, other.value == check.value ? c.expected : 2);
            EXPECT_EQ(taken.head, u"H");
        }
    }
}

TEST(StartUpRules, StartUpChecksCheck3AndForcesTheExtensionAndSeparator) {
    const struct {
        int check3;
        int check4;
        int expectedCheck4;
    } cases[] = {
        {1, 1, 1},  // Check3 does not change, so its handler leaves Check4 alone
        {1, 2, 2}, {0, 1, 0}, {2, 1, 0}, {0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.check3) + "/" + std::to_string(c.check4));
        FormValues values;
        values.addExtension = c.check3;
        values.specifyExtension = c.check4;
        values.extension = QStringLiteral("doc");
        values.separator = QStringLiteral("-");
        values.addDate = 1;
        values.renameMode = true;
        // Copied before the rules run, so addDate and renameMode must come through unchanged. With
        // {2, 1}, Check3 changes to 1 and Check4 drops to 0.
        FormValues expected = values;
        expected.addExtension = 1;
        expected.specifyExtension = c.expectedCheck4;
        expected.extension = QStringLiteral("txt");
        expected.separator = QStringLiteral("_");
        EXPECT_EQ(withStartUpDefaults(values), expected);
    }
}

}  // namespace
