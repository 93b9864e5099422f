#pragma once

#include "naming/ProgressWindow.h"

#include <QPointer>

#include <functional>

class ProgressForm;

// The run's hold on one progress window. The window is created at the first call and shown
// at most once; after the user has closed it through its close box every call does nothing.
class ProgressWindowHandle : public ProgressWindow {
public:
    using Create = std::function<ProgressForm*()>;

    ProgressWindowHandle(Create create, std::function<void()> onCancel);
    ~ProgressWindowHandle() override;

    void setMaximum(int maximum) override;
    void show() override;
    void setValue(int value) override;
    void setBytes(qint64 read, qint64 total) override;
    void close() override;

private:
    ProgressForm* form();

    Create m_create;
    std::function<void()> m_onCancel;
    QPointer<ProgressForm> m_form;
    bool m_created = false;
    bool m_shown = false;
};
