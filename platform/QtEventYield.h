/*
 * Lets code that knows only EventYield run Qt's pending events.
 */
#pragma once

#include "platform/EventYield.h"

class QtEventYield : public EventYield {
public:
    void yield() override;
};
