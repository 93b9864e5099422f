#include "cli/BatchCommand.h"
#include "platform/FileNameText.h"
#include "platform/StandardDescriptors.h"

#include <QCoreApplication>
#include <QStringList>

int main(int argc, char* argv[]) {
    occupyClosedStandardDescriptors();
    // Arguments are bytes, as file names are: a folder named in code page 932 must reach the
    // file system as it was typed, which decoding them as the locale's text would not allow.
    QStringList arguments;
    for (int i = 1; i < argc; ++i) arguments.append(filenametext::fromBytes(argv[i]));
    QCoreApplication application(argc, argv);
    // The same name as the window's: the settings file and the journals are shared.
    QCoreApplication::setApplicationName(QStringLiteral("Brindle"));
    QCoreApplication::setApplicationVersion(QStringLiteral(BRINDLE_VERSION));
    return runBatchCommand(arguments);
}
