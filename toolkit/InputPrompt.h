#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// The toolkit's small modal questions that take an answer: a line of text, or one of a list.
class InputPrompt {
public:
    virtual ~InputPrompt() = default;
    // Blocks until answered; nothing when cancelled. The box opens holding initial.
    virtual std::optional<QString> askText(const QString& title, const QString& label,
                                           const QString& initial) = 0;
    // One of items, which is not empty; nothing when cancelled.
    virtual std::optional<QString> askChoice(const QString& title, const QString& label,
                                             const QStringList& items) = 0;
};
