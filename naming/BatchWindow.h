#pragma once

#include "form/FormValues.h"

// What the batch run reads from the main window: all of its values in one call. The run
// reads them at its start and again after every yield, so that a change made during a yield
// applies from the next file on.
class BatchWindow {
public:
    virtual ~BatchWindow() = default;
    virtual FormValues values() const = 0;
};
