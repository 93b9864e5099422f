#include "cli/WindowStartUp.h"
#include "tests/app/Form1Harness.h"

#include <gtest/gtest.h>

namespace {

// The command line composes names from what the window would hold after starting on the same
// settings file; the real window is the reference.
TEST(WindowStartUp, GivesTheValuesTheWindowHoldsAfterStartingOnTheFile) {
    const QByteArray files[] = {
        {},
        "[TextSection]\r\nPath1=/src\r\nPath2=/dst\r\nHead=H\r\nSecond=CD\r\nKakutyousi=doc\r\n"
        "Kugiri=-\r\nComment=c\r\n[ValueSection]\r\nOption1=1\r\nOption2=2\r\nOption3=1\r\n"
        "Option4=1\r\nOption5=1\r\nOption6=1\r\nOption7=1\r\nOption8=True\r\nOption9=False\r\n",
        "[ValueSection]\r\nOption3=0\r\nOption4=1\r\nOption8=False\r\nOption9=True\r\n",
        "[ValueSection]\r\nOption3=9\r\nOption4=2\r\nOption1=-1\r\nOption8=True\r\nOption9="
        "True\r\n",
        "[ValueSection]\r\nOption3=2\r\nOption4=7\r\nOption8=False\r\nOption9=False\r\n",
    };
    for (const QByteArray& file : files) {
        Form1Harness harness;
        if (!file.isNull()) harness.settingsFolder.addFile(QStringLiteral("Brindle.ini"), file);
        const FormValues expected = harness.start().values();
        EXPECT_EQ(windowValuesAfterStartUp(harness.settingsPath()), expected) << file.toStdString();
    }
}

}  // namespace
