#include "app/Form1.h"
#include "app/StartOptions.h"
#include "dialogs/ProgressWindows.h"
#include "journal/JournalStore.h"
#include "platform/DateFormats.h"
#include "platform/PosixFileSystem.h"
#include "platform/ProgramFolder.h"
#include "toolkit/DesktopUrlOpener.h"
#include "toolkit/QtClipboard.h"
#include "toolkit/QtEventYield.h"
#include "toolkit/QtFolderBrowser.h"
#include "toolkit/QtInputPrompt.h"
#include "toolkit/QtMessageBox.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QTranslator>

int main(int argc, char* argv[]) {
    if (const std::optional<int> answered = answerStartOptions(argc, argv)) return *answered;
    QApplication application(argc, argv);
    // Names the fallback folder of the settings file in the user's configuration folder.
    QCoreApplication::setApplicationName(QStringLiteral("Brindle"));
    // Wayland docks find the window's entry and icon by the desktop file's name.
    QGuiApplication::setDesktopFileName(QStringLiteral("brindle"));

    // The window speaks Japanese; so should Qt's own buttons and dialogs.
    QTranslator qtTranslations;
    if (qtTranslations.load(QStringLiteral("qtbase_ja"),
                            QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(&qtTranslations);

    ProgressWindows progress;
    QtMessageBox messages;
    QtEventYield events;
    PosixFileSystem files;
    JournalStore journals(JournalStore::defaultFolder());
    QtFolderBrowser folders;
    QtClipboard clipboard;
    DesktopUrlOpener urls;
    QtInputPrompt prompts;
    // Ending at once: every window goes (the main window's unload handler knows not to
    // save), and the event loop is left even from inside a run's yield.
    const auto endProgram = [] {
        QApplication::closeAllWindows();
        QCoreApplication::exit(0);
    };
    Form1 window(Form1Services{progress, messages, events, files, journals, folders, clipboard,
                               urls, prompts, systemDateFormats(), endProgram},
                 settingsFilePath());
    window.show();
    return application.exec();
}
