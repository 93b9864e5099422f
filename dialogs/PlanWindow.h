#pragma once

#include "dialogs/PlanWorker.h"
#include "form/FormValues.h"
#include "naming/BatchPlan.h"
#include "naming/DestinationState.h"
#include "naming/SourceListing.h"
#include "naming/StubContent.h"
#include "platform/DateFormats.h"

#include <QByteArray>
#include <QDialog>
#include <QList>
#include <QTimer>

class PlanTableModel;
class QCheckBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QTableView;

// 一覧で確認: the whole batch as a run would take it, before it runs. Modeless; it follows the
// main window's values. A change of either folder or of the mode reads the folders again, and
// composes the plan, on the window's worker thread; a newer read supersedes an older one, which
// stops at its next step. A change of anything else only composes the plan again from what was
// read, on the worker as well, a moment after the last change, so that typing is never held up.
// Closing the window stops the worker and waits for it. 実行 asks for the plan shown to be run;
// the window itself changes nothing.
class PlanWindow : public QDialog {
    Q_OBJECT

public:
    explicit PlanWindow(DateFormats formats, QWidget* parent = nullptr);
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
    // Reads the folders again, as after a run has changed them.
    void refresh();

signals:
    void runRequested();
    // What is shown has settled: a read or a composition has ended, with a plan or a reason.
    void planChanged();

protected:
    // Closing (and any hiding that is not the system's) stops the worker and waits for it.
    void hideEvent(QHideEvent* event) override;

private:
    struct FolderRead;

    void startReading();
    void takeRead(FolderRead& read);
    // A plan afresh from the listing and the destination kept, composed on a worker.
    void compose();
    void showPlan(BatchPlan plan);
    // Shows text in the summary line, in place of a plan.
    void settleWithout(const QString& text);
    void updateCommands();
    // 書き出し: asks where, then writes the rows shown there.
    void exportShown();

    DateFormats m_formats;
    FormValues m_values;
    bool m_hasValues = false;
    FormValues m_valuesOfRead;  // the values that the last read began with

    // What the last read found, kept for composing the plan again.
    QList<ListedFile> m_listing;
    DestinationState m_destination;
    std::optional<QString> m_mediaLabel;  // the source's label, read with the listing
    bool m_hasListing = false;
    StubContent m_dummyContent;
    bool m_anyRowRuns = false;

    QTimer m_recompose;
    bool m_runAllowed = true;

    PlanTableModel* m_model;
    QTableView* m_table;
    QCheckBox* m_problemsOnly;
    QLabel* m_summary;
    QProgressBar* m_busy;
    QPushButton* m_export;
    QPushButton* m_run;
    QPushButton* m_close;

    // Last, so that it stops before anything else of the window goes.
    PlanWorker m_worker;
};
