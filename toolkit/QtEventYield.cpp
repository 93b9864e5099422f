#include "toolkit/QtEventYield.h"

#include <QCoreApplication>

bool QtEventYield::EventCount::eventFilter(QObject*, QEvent*) {
    ++delivered;
    return false;
}

bool QtEventYield::yield() {
    // Installed at the first yield, when the application surely exists.
    if (!m_filterInstalled) {
        QCoreApplication::instance()->installEventFilter(&m_events);
        m_filterInstalled = true;
    }
    const quint64 before = m_events.delivered;
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    return m_events.delivered != before;
}
