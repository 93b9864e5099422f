#include "tests/app/Form1Harness.h"

#include <QTest>

#include <gtest/gtest.h>

namespace {

class CountingProgressWindow : public ProgressWindow {
public:
    explicit CountingProgressWindow(QList<int>& values) : m_values(values) {}
    void setMaximum(int) override {}
    void show() override {}
    void setValue(int value) override { m_values.append(value); }
    void close() override {}

private:
    QList<int>& m_values;
};

}  // namespace

std::unique_ptr<ProgressWindow> CountingProgress::open(NameMode mode, std::function<void()>) {
    opened.append(mode);
    return std::make_unique<CountingProgressWindow>(values);
}

Form1Harness::Form1Harness() = default;

Form1& Form1Harness::start() {
    window = std::make_unique<Form1>(
        Form1Services{progress, messages, events, files, journals, folders, clipboard, urls,
                      japaneseDateFormats(), [this] { ++programEnds; }},
        settingsPath());
    return *window;
}

Form1& Form1Harness::startShown() {
    Form1& shown = start();
    shown.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&shown));
    return shown;
}
