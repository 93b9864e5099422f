#include "cli/BatchCommand.h"

#include <QCoreApplication>

int main(int argc, char* argv[]) {
    QCoreApplication application(argc, argv);
    // The same name as the window's: the settings file and the journals are shared.
    QCoreApplication::setApplicationName(QStringLiteral("Brindle"));
    QCoreApplication::setApplicationVersion(QStringLiteral(BRINDLE_VERSION));
    return runBatchCommand(QCoreApplication::arguments().mid(1));
}
