/*
 * Handles the events pending in Qt's queue, user input included, then returns.
 */
#include "platform/QtEventYield.h"

#include <QCoreApplication>

void QtEventYield::yield() {
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}
