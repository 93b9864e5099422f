#include "toolkit/QtEventYield.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLineEdit>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Drains whatever the platform still has pending; true once a yield comes back quiet.
bool settle(QtEventYield& events) {
    for (int i = 0; i < 100; ++i)
        if (!events.yield()) return true;
    return false;
}

// Runs a handler for every event of its type that reaches it.
class Receiver : public QObject {
public:
    std::function<void()> onEvent;
    int received = 0;

protected:
    bool event(QEvent* event) override {
        if (event->type() != QEvent::User) return QObject::event(event);
        ++received;
        if (onEvent) onEvent();
        return true;
    }
};

}  // namespace

TEST(QtEventYield, ReportsWhetherAnyEventCameSoThatAQuietYieldChangedNothing) {
    QtEventYield events;
    ASSERT_TRUE(settle(events));
    EXPECT_FALSE(events.yield());

    Receiver receiver;
    QCoreApplication::postEvent(&receiver, new QEvent(QEvent::User));
    EXPECT_TRUE(events.yield());
    EXPECT_EQ(receiver.received, 1);
    ASSERT_TRUE(settle(events));

    // A change that a timer makes to a control during the yield.
    QLineEdit box;
    QTimer::singleShot(0, &box, [&box] { box.setText(QStringLiteral("changed")); });
    EXPECT_TRUE(events.yield());
    EXPECT_EQ(box.text(), QStringLiteral("changed"));
}

// A command run during a yield may yield itself; the outer yield still saw events.
TEST(QtEventYield, AYieldInsideAYieldLeavesTheOuterOneReportingEvents) {
    QtEventYield events;
    ASSERT_TRUE(settle(events));
    Receiver receiver;
    bool inner = true;
    receiver.onEvent = [&] { inner = events.yield(); };
    QCoreApplication::postEvent(&receiver, new QEvent(QEvent::User));
    EXPECT_TRUE(events.yield());
    EXPECT_EQ(receiver.received, 1);
    EXPECT_FALSE(inner);
}
