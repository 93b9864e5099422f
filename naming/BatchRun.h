#pragma once

#include "naming/BatchPlan.h"
#include "naming/BatchWindow.h"
#include "naming/ProgressWindow.h"
#include "naming/RunJournal.h"
#include "naming/RunOutcome.h"
#include "naming/SourceListing.h"
#include "naming/SourceTree.h"
#include "naming/StubContent.h"
#include "platform/DateFormats.h"
#include "platform/EventYield.h"
#include "platform/FileSystem.h"
#include "platform/MessageBox.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>
#include <vector>

class BatchReport;

// Everything the run talks to, passed in so that tests can use fakes.
struct BatchServices {
    ProgressWindowFactory& progress;
    MessageBox& messages;
    EventYield& events;
    FileSystem& files;
    RunJournals& journals;
    DateFormats dateFormats;
};

// The batch run: plans the files of the source folder and runs the plan's rows, a dummy file
// in the destination folder or a rename in place for each, with a progress window, a yield
// before every even index and a closing message. Every step is written to the run's journal
// before it is taken, and nothing that the plan does not show as replaced is replaced.
class BatchRun {
public:
    explicit BatchRun(BatchServices services);

    // 作成: plans the folder that window names and runs the plan. After a yield that changed
    // what the plan depends on (the destination, the naming options, the comment), the rows
    // not yet run are planned again; the mode and the source folder stay as they were at the
    // start. Does nothing when a run is already in progress (a Create given during a yield).
    RunOutcome run(const BatchWindow& window);

    // Runs plan as it was shown, on the listing it was made from: its rows in the plan's
    // order with the names it composed, and the rows it marks as not running named as
    // skipped. Journaled, cancelled and summed up as run() is. A file that changed since the
    // plan is left alone, and nothing that the plan did not show as replaced is replaced.
    RunOutcome runPlan(const BatchPlan& plan, const QList<ListedFile>& listing,
                       const StubContent& dummyContent);

    bool isRunning() const { return m_running; }

    // Cancel: no further file is processed; the usual closing message follows.
    void requestStop();

    // The program is ending: no further file is processed and nothing more is shown.
    void abandon();

    // Index of the file being processed.
    qint64 iCount() const { return m_iCount; }

private:
    enum class Stop { None, Cancel, Abandon, Unrecorded };

    // What a plan is made from, besides the listing and the mode.
    struct PlanInputs {
        NameOptions options;
        QString destinationText;  // as the window gives it; the source folder in a rename
        QString comment;          // a dummy's only
        bool commentFields = false;
        friend bool operator==(const PlanInputs&, const PlanInputs&) = default;
    };

    // The rows still to run and what they were planned from.
    struct Batch {
        BatchPlan plan;
        QList<ListedFile> listing;
        StubContent content;
        QList<UnreadFolder> unread;    // sub-folders of the source the walk could not read
        bool noDestination = false;    // the destination text was emptied during the run
        bool shownBeforehand = false;  // the list window's plan, not one made by the run
    };

    // The window 作成 follows, with the mode, the source folder and the inputs of its plan.
    struct Followed {
        const BatchWindow& window;
        NameMode mode;
        QString sourceFolder;
        std::optional<QString> mediaLabel;  // the source's volume label, when it names the media
        PlanInputs inputs;
        // Targets of the rows run under earlier plans, relative to the destination.
        QStringList ranTargets;
    };

    static PlanInputs inputsOf(const FormValues& values, NameMode mode,
                               const QString& sourceFolder);
    RunOutcome startRows(Batch& batch, Followed* followed);
    RunOutcome runRows(Batch& batch, Followed* followed);
    // Plans again, from the window's values, the rows of batch from position on.
    void planRest(Batch& batch, qsizetype position, Followed& followed);
    // seen: what the listing saw of the folders, when it was read just now (see gatherSource).
    Batch planned(const QList<ListedFile>& listing, const Followed& followed,
                  SeenFolders seen = {}) const;
    // A file's name as the closing message gives it, its path below the source folder, joined
    // only when a message names it.
    struct ShownName {
        const ListedFile& file;
        QString text() const;
    };
    // The source and destination folders of a row, joined once for the rows of one folder.
    struct RowFolders {
        QString folder;
        QString sourceTop;
        QString destinationTop;
        QString source;
        QString destination;
    };
    const RowFolders& foldersOf(const BatchPlan& plan, const QString& folder);
    void runRow(const Batch& batch, const PlanRow& row, BatchReport& report);
    // The bytes of file's stub, reading the file for its hash where the stub holds one; none
    // when the file cannot be read, named in report then, or the run stopped meanwhile.
    std::optional<QByteArray> stubBytes(const Batch& batch, const QString& source,
                                        const ListedFile& file, const ShownName& shown,
                                        BatchReport& report);
    // Starts the journal, or says why it cannot and gives false.
    bool beginJournal(NameMode mode, const QString& sourceFolder, const QString& destinationFolder);
    // Closes the progress window and shows the closing message, unless the program ends.
    RunOutcome finish(NameMode mode, ProgressWindow& progress, const BatchReport& report);
    void createDummy(const QString& folder, const QString& name, const QByteArray& content,
                     const ShownName& shown, BatchReport& report);
    void replaceWithDummy(const QString& folder, const QString& name, const QByteArray& content,
                          const ShownName& shown, BatchReport& report);
    // Renames the replacements written so far over their targets, once the journal that
    // holds the targets' old bytes is on the disk.
    void putReplacementsInPlace(BatchReport& report);
    void renameTo(const QString& folder, const QString& entry, const QString& name,
                  const ShownName& shown, BatchReport& report);
    // Makes the folders of relative below root that are missing, for a dummy of a file that
    // stands there in the source; false, with the file named, when one cannot be made.
    bool makeFolders(const QString& root, const QString& relative, const ShownName& shown,
                     BatchReport& report);
    void stopUnrecorded(const QString& entry, BatchReport& report);
    // The system's words for an error the program does not word itself, else empty; asked
    // right after the operation that failed.
    QString otherText(FileError error) const;

    BatchServices m_services;
    bool m_running = false;
    Stop m_stop = Stop::None;
    qint64 m_iCount = 0;
    std::unique_ptr<RunJournal> m_journal;
    // The bytes of the files hashed so far, shown beside the files, and of all to be hashed.
    ProgressWindow* m_progress = nullptr;
    qint64 m_bytesRead = 0;
    qint64 m_bytesToRead = 0;
    // Events came during a yield while a file was read, which the next check of the window's
    // values must not miss.
    bool m_eventsCame = false;
    // The sub-folder of a destination last found or made, so that its files look once.
    QString m_madeRoot;
    QString m_madeFolder;
    RowFolders m_rowFolders;

    // Replacements written beside their targets and waiting for one sync of the journal.
    struct PendingReplacement {
        QString folder;
        QString name;
        QString temporary;
        Entry before;  // the target when its old bytes were read
        QString entry;
    };
    static constexpr size_t kPendingReplacements = 4096;
    static constexpr qint64 kPendingBytes = qint64(256) << 20;
    std::vector<PendingReplacement> m_pending;
    qint64 m_pendingBytes = 0;
};
