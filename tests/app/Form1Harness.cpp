#include "tests/app/Form1Harness.h"

#include <QTest>

#include <gtest/gtest.h>

Form1Harness::Form1Harness() = default;

Form1& Form1Harness::start() {
    window = std::make_unique<Form1>(
        Form1Services{progress, messages, events, files, journals, folders, clipboard, urls,
                      prompts, japaneseDateFormats(), [this] { ++programEnds; }},
        settingsPath());
    return *window;
}

Form1& Form1Harness::startShown() {
    Form1& shown = start();
    shown.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&shown));
    return shown;
}
