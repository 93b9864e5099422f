#pragma once

#include "naming/BatchPlan.h"
#include "naming/BatchWindow.h"
#include "naming/FileLabels.h"
#include "naming/NameStates.h"
#include "naming/ProgressWindow.h"
#include "naming/RunJournal.h"
#include "naming/RunOutcome.h"
#include "platform/DateFormats.h"
#include "platform/EventYield.h"
#include "platform/FileSystem.h"
#include "platform/MessageBox.h"

#include <QByteArray>
#include <QString>

#include <optional>

class BatchReport;

// Everything the run talks to, passed in so that tests can use fakes.
struct BatchServices {
    BatchWindow& window;
    ProgressWindowFactory& progress;
    MessageBox& messages;
    EventYield& events;
    FileSystem& files;
    RunJournals& journals;
    DateFormats dateFormats;
};

// The batch run: for every file of the source folder, a dummy file in the destination
// folder or a rename in place, with a progress window, a yield before every even index
// and a closing message. Every step is written to the run's journal before it is taken, and
// nothing that the user did not ask for is replaced.
class BatchRun {
public:
    explicit BatchRun(BatchServices services);

    // Does nothing when a run is already in progress (a Create given during a yield).
    RunOutcome run();

    // Runs plan as it was shown, on the listing it was made from: its rows in the plan's
    // order with the names it composed, and the rows it marks as not running named as
    // skipped. Journaled, cancelled and summed up as run() is. A file that changed since the
    // plan is left alone, and nothing that the plan did not show as replaced is replaced.
    RunOutcome runPlan(const BatchPlan& plan, const QList<ListedFile>& listing,
                       const QByteArray& dummyContent);

    bool isRunning() const { return m_running; }

    // Cancel: no further file is processed; the usual closing message follows.
    void requestStop();

    // The program is ending: no further file is processed and nothing more is shown.
    void abandon();

    // Index of the file being processed.
    qint64 iCount() const { return m_iCount; }

private:
    enum class Stop { None, Cancel, Abandon, Unrecorded };

    // What the run knows of the destination folder in use, gathered when it is first used.
    struct Destination {
        QString text;    // as the window gave it
        QString folder;  // with its separator
        bool isSource = false;
        // What is known of a name, by its key: the name, case-folded when the destination is
        // the source folder. One table, so that each dummy's name is looked up once.
        enum NameState : quint8 {
            kExisting = 1,  // it stood there at first use
            kProduced = 2,  // this run wrote it, or found it already holding the dummy
        };
        NameStates names;
    };

    RunOutcome runMode(NameMode mode, const QString& sourceFolder, const FolderListing& listing);
    RunOutcome runRows(const BatchPlan& plan, const QList<ListedFile>& listing,
                       const QByteArray& content);
    void runRow(const BatchPlan& plan, const PlanRow& row, const ListedFile& file,
                const QByteArray& content, BatchReport& report);
    // Starts the journal, or says why it cannot and gives false.
    bool beginJournal(NameMode mode, const QString& sourceFolder, const QString& destinationFolder);
    // Closes the progress window and shows the closing message, unless the program ends.
    RunOutcome finish(NameMode mode, ProgressWindow& progress, const BatchReport& report);
    void makeDummy(const QString& sourceFolder, const QString& entry, const QString& dateLabel,
                   const QString& sizeLabel, BatchReport& report);
    void createDummy(const QString& name, quint8& state, const QByteArray& content,
                     const QString& entry, BatchReport& report);
    void replaceWithDummy(const QString& name, quint8& state, const QByteArray& content,
                          const QString& entry, BatchReport& report);
    void renameInPlace(const QString& sourceFolder, const QString& entry,
                       const FileDetails& details, const QString& dateLabel,
                       const QString& sizeLabel, BatchReport& report);
    void renameTo(const QString& folder, const QString& entry, const QString& name,
                  BatchReport& report);
    // The new name of a listed file from the options in use; none, with the file named as
    // skipped, when its name reads in no encoding.
    std::optional<QString> composeName(const QString& entry, const QString& dateLabel,
                                       const QString& sizeLabel, BatchReport& report);
    void useDestination(const QString& destinationText, const QString& sourceFolder);
    // The window's values afresh, and the naming options they give for mode.
    void readWindow(NameMode mode);
    void stopUnrecorded(const QString& entry, BatchReport& report);
    const QByteArray& dummyContent(const QString& comment);

    BatchServices m_services;
    bool m_running = false;
    Stop m_stop = Stop::None;
    qint64 m_iCount = 0;
    qint64 m_listedCount = 0;  // files in the run's listing, the most a destination receives
    std::unique_ptr<RunJournal> m_journal;
    Destination m_destination;
    FormValues m_values;
    NameOptions m_options;

    // Caches of values that are usually the same from one file to the next.
    QString m_commentOfContent;
    QByteArray m_content;
    FileLabels m_labels;
};
