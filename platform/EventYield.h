#pragma once

// Handles every pending event of every window, then returns.
class EventYield {
public:
    virtual ~EventYield() = default;
    // False when no event came: then nothing that events change can have changed, and what
    // the caller read before the yield still holds.
    virtual bool yield() = 0;
};
