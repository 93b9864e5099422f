#pragma once

#include "toolkit/Clipboard.h"

// The system clipboard through QClipboard. Line breaks go out in the platform's own form:
// Qt turns "\n" into what the system expects.
class QtClipboard : public Clipboard {
public:
    void setText(const QString& text) override;
    QString text() const override;
};
