/*
 * Checks which of two folders settingsFilePath picks for Brindle.ini, given the program's folder
 * and the configuration folder. The program's folder wins if it can be written and is not an
 * installation folder. Real temporary folders supply the writable, missing and read-only cases,
 * while the configuration folder is only a string compared in the result.
 */
#include "platform/ProgramFolder.h"
#include "tests/settings/WriteFailures.h"
#include "tests/support/TempFolder.h"

#include <QDir>

#include <gtest/gtest.h>

namespace {

TEST(ProgramFolderTest, SettingsLiveBesideTheProgramWhenItsFolderCanBeWritten) {
    TempFolder program;
    EXPECT_EQ(settingsFilePath(program.path(), QStringLiteral("/config")),
              program.path() + QStringLiteral("/Brindle.ini"));
}

TEST(ProgramFolderTest, SettingsMoveToTheConfigurationFolderOtherwise) {
    TempFolder program;
    // The folder "missing" is never created. The root as configuration folder must give
    // "/Brindle.ini", not "//Brindle.ini".
    EXPECT_EQ(settingsFilePath(program.filePath(QStringLiteral("missing")), QStringLiteral("/")),
              QStringLiteral("/Brindle.ini"));

    // Declared after program, so write permission returns before the temporary folder is
    // destroyed.
    const ReadOnlyFolder readOnly(program.path());
    if (readOnly.writable()) GTEST_SKIP() << "permissions do not bind this user";
    EXPECT_EQ(settingsFilePath(program.path(), QStringLiteral("/home/u/.config/Brindle")),
              QStringLiteral("/home/u/.config/Brindle/Brindle.ini"));
}

// An installed copy keeps its settings per user, even when the superuser could write there.
TEST(ProgramFolderTest, AnInstalledProgramKeepsItsSettingsInTheConfigurationFolder) {
    for (const char* folder : {"/usr/bin", "/usr/local/bin", "/bin", "/opt/brindle"})
        EXPECT_EQ(
            settingsFilePath(QString::fromLatin1(folder), QStringLiteral("/home/u/.config/B")),
            QStringLiteral("/home/u/.config/B/Brindle.ini"))
            << folder;
}

// cmake --install --prefix ~/.local puts the program into a bin folder that the user can write.
TEST(ProgramFolderTest, AProgramInAWritableBinFolderIsAnInstalledCopy) {
    TempFolder prefix;
    ASSERT_TRUE(QDir(prefix.path()).mkpath(QStringLiteral("bin")));
    // "binaries" merely begins with "bin": the folder's whole last name decides, with or without a
    // trailing slash.
    ASSERT_TRUE(QDir(prefix.path()).mkpath(QStringLiteral("binaries")));
    for (const QString& folder :
         {prefix.filePath(QStringLiteral("bin")), prefix.filePath(QStringLiteral("bin/"))})
        EXPECT_EQ(settingsFilePath(folder, QStringLiteral("/home/u/.config/B")),
                  QStringLiteral("/home/u/.config/B/Brindle.ini"))
            << folder.toStdString();
    EXPECT_EQ(settingsFilePath(prefix.filePath(QStringLiteral("binaries")), QStringLiteral("/c")),
              prefix.filePath(QStringLiteral("binaries/Brindle.ini")));
}

}  // namespace
