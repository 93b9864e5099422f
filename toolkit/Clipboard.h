#pragma once

#include <QString>

// The clipboard's text.
class Clipboard {
public:
    virtual ~Clipboard() = default;
    virtual void setText(const QString& text) = 0;
    // The empty text when the clipboard holds no text.
    virtual QString text() const = 0;
};
