#pragma once

#include "toolkit/InputPrompt.h"

// The questions on QInputDialog, over the window that is active.
class QtInputPrompt : public InputPrompt {
public:
    std::optional<QString> askText(const QString& title, const QString& label,
                                   const QString& initial) override;
    std::optional<QString> askChoice(const QString& title, const QString& label,
                                     const QStringList& items) override;
};
