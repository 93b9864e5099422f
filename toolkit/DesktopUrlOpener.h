#pragma once

#include "toolkit/UrlOpener.h"

// Opens an address with the desktop's default program (browser, mail program).
class DesktopUrlOpener : public UrlOpener {
public:
    void open(const QString& address) override;
};
