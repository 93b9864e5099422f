#pragma once

#include "naming/BatchWindow.h"
#include "naming/ProgressWindow.h"
#include "platform/EventYield.h"
#include "platform/MessageBox.h"

#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <utility>

// Stand-ins for what a run talks to, shared by the tests and the crash helper.

// The main window's values as a plain member: dummy mode with the extension and "_".
class FakeBatchWindow : public BatchWindow {
public:
    FormValues form = [] {
        FormValues values;
        values.addExtension = 1;
        values.separator = QStringLiteral("_");
        values.dummyMode = true;
        return values;
    }();

    FormValues values() const override { return form; }
    void setMode(NameMode mode) {
        form.dummyMode = mode == NameMode::Dummy;
        form.renameMode = mode == NameMode::Rename;
    }
};

// Progress windows that show nothing but note the modes opened and every value and byte count
// set; the last one's cancel can be pressed.
class SilentProgressWindows : public ProgressWindowFactory {
public:
    std::unique_ptr<ProgressWindow> open(NameMode mode, std::function<void()> onCancel) override {
        opened.append(mode);
        cancel = std::move(onCancel);
        return std::make_unique<Window>(values, bytes);
    }
    std::function<void()> cancel;
    QList<NameMode> opened;
    QList<int> values;
    QList<std::pair<qint64, qint64>> bytes;  // read and to read

private:
    struct Window : ProgressWindow {
        Window(QList<int>& values, QList<std::pair<qint64, qint64>>& bytes)
            : m_values(values), m_bytes(bytes) {}
        void setMaximum(int) override {}
        void show() override {}
        void setValue(int value) override { m_values.append(value); }
        void setBytes(qint64 read, qint64 total) override { m_bytes.append({read, total}); }
        void close() override {}
        QList<int>& m_values;
        QList<std::pair<qint64, qint64>>& m_bytes;
    };
};

// Keeps every message shown and answers each with the next scripted answer, else Ok.
class RecordingMessages : public MessageBox {
public:
    MessageAnswer show(const MessageRequest& request) override {
        shown.append(request);
        return answers.isEmpty() ? MessageAnswer::Ok : answers.takeFirst();
    }
    QList<MessageRequest> shown;
    QList<MessageAnswer> answers;
};

// A yield that runs what a test hooks into it, counting the yields. A hook may change
// anything, so a yield with one reports that events came.
class HookedEvents : public EventYield {
public:
    bool yield() override {
        const bool hooked = static_cast<bool>(onYield);
        if (hooked) onYield(count);
        ++count;
        return hooked;
    }
    int count = 0;
    std::function<void(int)> onYield;
};
