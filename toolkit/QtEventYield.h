#pragma once

#include "platform/EventYield.h"

#include <QObject>

class QtEventYield : public EventYield {
public:
    bool yield() override;

private:
    // Counts every event the application delivers on its own thread, whichever object it
    // is for: a change to a window comes only by an event.
    class EventCount : public QObject {
    public:
        quint64 delivered = 0;

    protected:
        bool eventFilter(QObject* watched, QEvent* event) override;
    };

    EventCount m_events;
    bool m_filterInstalled = false;
};
