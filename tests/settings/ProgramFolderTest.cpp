#include "platform/ProgramFolder.h"
#include "tests/settings/WriteFailures.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

namespace {

TEST(ProgramFolderTest, SettingsLiveBesideTheProgramWhenItsFolderCanBeWritten) {
    TempFolder program;
    EXPECT_EQ(settingsFilePath(program.path(), QStringLiteral("/config")),
              program.path() + QStringLiteral("/Brindle.ini"));
}

TEST(ProgramFolderTest, SettingsMoveToTheConfigurationFolderOtherwise) {
    TempFolder program;
    EXPECT_EQ(settingsFilePath(program.filePath(QStringLiteral("missing")), QStringLiteral("/")),
              QStringLiteral("/Brindle.ini"));

    const ReadOnlyFolder readOnly(program.path());
    if (readOnly.writable()) GTEST_SKIP() << "permissions do not bind this user";
    EXPECT_EQ(settingsFilePath(program.path(), QStringLiteral("/home/u/.config/Brindle")),
              QStringLiteral("/home/u/.config/Brindle/Brindle.ini"));
}

}  // namespace
