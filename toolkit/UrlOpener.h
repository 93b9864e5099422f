#pragma once

#include <QString>

// Hands an address (web page, mailto link) to the system's default program for it.
// A failure shows nothing.
class UrlOpener {
public:
    virtual ~UrlOpener() = default;
    virtual void open(const QString& address) = 0;
};
