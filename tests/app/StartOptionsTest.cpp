/*
 * Starts the window's program as a child process, once for each help or version option, with the
 * display variables taken out of its environment, and expects a normal exit, status 0 and a known
 * start of standard output.
 */
#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

namespace {

using namespace Qt::StringLiterals;

// Asked for its help or version, the window's program answers with no display to start on.
TEST(StartOptions, HelpAndVersionNeedNoDisplay) {
    const struct {
        const char* argument;
        const char* start;  // of the answer on standard output
    } rows[] = {
        {"--help", "使い方: brindle"},
        {"-h", "使い方: brindle"},
        {"--version", "brindle " BRINDLE_VERSION_TEXT},
        {"-V", "brindle " BRINDLE_VERSION_TEXT},
    };
    // A copy of the test's own environment: removing the three variables changes what the child
    // gets and leaves the test process as it was.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        environment.remove(QString::fromLatin1(variable));
    for (const auto& row : rows) {
        SCOPED_TRACE(row.argument);
        QProcess process;
        process.setProcessEnvironment(environment);
        process.start(QStringLiteral(BRINDLE_PATH), {QString::fromLatin1(row.argument)});
        ASSERT_TRUE(process.waitForFinished(60000));
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
        const QByteArray out = process.readAllStandardOutput();
        EXPECT_TRUE(out.startsWith(row.start)) << out.toStdString();
    }
}

}  // namespace
