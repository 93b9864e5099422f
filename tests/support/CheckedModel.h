#pragma once

#include <QAbstractItemModel>
#include <QAbstractItemModelTester>
#include <QByteArray>
#include <QLoggingCategory>
#include <QString>

#include <gtest/gtest.h>

#include <cstring>

// Runs Qt's model tester over a model for as long as it lives: every change the model signals
// is checked against what it then answers, and each inconsistency the tester finds fails the
// test in progress. One at a time, on the test thread.
class CheckedModel {
public:
    explicit CheckedModel(QAbstractItemModel* model)
        : m_tester((s_previous = qInstallMessageHandler(&CheckedModel::report), model),
                   QAbstractItemModelTester::FailureReportingMode::Warning) {}
    ~CheckedModel() { qInstallMessageHandler(s_previous); }

    CheckedModel(const CheckedModel&) = delete;
    CheckedModel& operator=(const CheckedModel&) = delete;

private:
    static void report(QtMsgType type, const QMessageLogContext& context, const QString& text) {
        if (context.category != nullptr && std::strcmp(context.category, "qt.modeltest") == 0) {
            if (type != QtDebugMsg && type != QtInfoMsg)
                ADD_FAILURE() << "model tester: " << text.toStdString();
        } else if (s_previous != nullptr) {
            s_previous(type, context, text);
        }
    }

    // The handler before the tester's, which gets every other message.
    inline static QtMessageHandler s_previous = nullptr;
    QAbstractItemModelTester m_tester;
};
