#pragma once

// Handles every pending event of every window, then returns.
class EventYield {
public:
    virtual ~EventYield() = default;
    virtual void yield() = 0;
};
