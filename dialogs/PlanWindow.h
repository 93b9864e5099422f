#pragma once

#include "dialogs/FolderWatch.h"
#include "dialogs/PlanWorker.h"
#include "form/FormValues.h"
#include "naming/BatchPlan.h"
#include "naming/DestinationState.h"
#include "naming/SourceListing.h"
#include "naming/StubContent.h"
#include "platform/DateFormats.h"
#include "platform/FileSystem.h"

#include <QByteArray>
#include <QDialog>
#include <QList>
#include <QTimer>

#include <optional>

class PlanTableModel;
class QCheckBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTableView;
class UrlOpener;

// 一覧で確認: the whole batch as a run would take it, before it runs. Modeless; it follows the
// main window's values. A change of either folder or of the mode reads the folders again, and
// composes the plan, on the window's worker thread; a newer read supersedes an older one, which
// stops at its next step. A change of anything else only composes the plan again from what was
// read, on the worker as well, a moment after the last change, so that typing is never held up.
// Closing the window stops the worker and waits for it.
//
// The list stays true to the folders: it watches them, and reads them again (keeping the
// user's sort, filter, selection and place) a moment after they change, or after another
// medium is mounted at either, on F5 and on 再読み込み. 実行 first checks that the folders are
// still the ones read, with the same files; when they are not, it reads them again and shows the
// new plan instead of asking for the old one to run. Otherwise it asks for the plan shown to be
// run; the window itself changes nothing.
//
// An ordinary top-level window: it opens beside the main window where the screen has room,
// and where it was last left, kept in the settings file at settingsPath.
class PlanWindow : public QDialog {
    Q_OBJECT

public:
    PlanWindow(DateFormats formats, UrlOpener& urls, QString settingsPath,
               QWidget* parent = nullptr);
    ~PlanWindow() override;

    // The plan shown, null while there is none: while the folders are read, or when the
    // values give no plan (the summary line says why).
    const BatchPlan* plan() const;
    // The listing the plan was made from, and the dummy's bytes it was judged with.
    const QList<ListedFile>& listing() const;
    StubContent dummyContent() const { return m_dummyContent; }

    // Reading the folders, or about to compose the plan again: 実行 waits.
    bool isBusy() const;

    // Refused while the main window runs or undoes something.
    void setRunAllowed(bool allowed);

    // The rows shown, in their order and with the filter applied, as CSV (naming/PlanCsv.h);
    // empty while there is no plan.
    QByteArray shownCsv() const;
    // Writes shownCsv() to path; the system's words when it could not.
    std::optional<QString> exportTo(const QString& path) const;

public slots:
    void setValues(const FormValues& values);
    // Reads the folders again, as after a run has changed them, keeping the user's place.
    void refresh();

signals:
    void runRequested();
    // What is shown has settled: a read or a composition has ended, with a plan or a reason.
    void planChanged();

protected:
    // Places the window the first time it is shown.
    void showEvent(QShowEvent* event) override;
    // Closing (and any hiding that is not the system's) stops the worker and waits for it,
    // and keeps the window's place.
    void hideEvent(QHideEvent* event) override;

private:
    struct FolderRead;
    // Whether a read starts over an empty table or keeps the plan shown until it ends.
    enum class Read { Afresh, Again };

    void startReading(Read kind);
    void takeRead(FolderRead& read);
    // 実行: runs the plan shown if the folders are as it was read from.
    void runIfUnchanged();
    bool foldersUnchanged() const;
    void folderChanged();
    void watchFolders();
    // Reads again when either folder is no longer the one read.
    void checkIdentities();
    void openDestination();
    void place();
    void showValues();
    void showRowCount();
    // A plan afresh from the listing and the destination kept, composed on a worker.
    void compose();
    void showPlan(BatchPlan plan);
    // Shows text in the summary line, in place of a plan.
    void settleWithout(const QString& text);
    void updateCommands();
    // 書き出し: asks where, then writes the rows shown there.
    void exportShown();
    // The folder that the plan's names go into: a rename's is the source folder.
    QString destinationFolder() const;

    DateFormats m_formats;
    UrlOpener& m_urls;
    QString m_settingsPath;
    bool m_placed = false;
    FormValues m_values;
    bool m_hasValues = false;
    FormValues m_valuesOfRead;  // the values that the last read began with

    // What the last read found, kept for composing the plan again.
    QList<ListedFile> m_listing;
    DestinationState m_destination;
    std::optional<QString> m_mediaLabel;         // the source's label, read with the listing
    std::optional<FolderIdentity> m_sourceRead;  // the folders the listing was read from
    std::optional<FolderIdentity> m_destinationRead;
    bool m_hasListing = false;
    bool m_tableHasListing = false;   // the table shows the files of m_listing
    bool m_changedWhileHeld = false;  // a folder changed while a run was going on
    StubContent m_dummyContent;
    bool m_anyRowRuns = false;

    QTimer m_recompose;
    bool m_runAllowed = true;

    FolderWatch m_watch;
    QTimer m_identityCheck;

    PlanTableModel* m_model;
    QLabel* m_mode;
    QLabel* m_sourceCaption;
    QLineEdit* m_sourceBox;
    QLabel* m_destinationCaption;
    QLineEdit* m_destinationBox;
    QLabel* m_notice;
    QTableView* m_table;
    QCheckBox* m_problemsOnly;
    QLabel* m_shownRows;
    QLabel* m_summary;
    QProgressBar* m_busy;
    QPushButton* m_export;
    QPushButton* m_reload;
    QPushButton* m_openDestination;
    QPushButton* m_run;
    QPushButton* m_close;

    // Last, so that it stops before anything else of the window goes.
    PlanWorker m_worker;
};
