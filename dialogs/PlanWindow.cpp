#include "dialogs/PlanWindow.h"

#include "dialogs/PlanColumn.h"
#include "dialogs/PlanTableModel.h"
#include "naming/BatchReport.h"
#include "naming/MediaName.h"
#include "naming/NameComposition.h"
#include "naming/NameOptions.h"
#include "naming/PlanCsv.h"
#include "naming/SourceTree.h"
#include "naming/StubContent.h"
#include "platform/PosixFileSystem.h"
#include "platform/WholeFileWrite.h"
#include "toolkit/QtMessageBox.h"

#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QHideEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>
#include <optional>

namespace {

// Long enough for a burst of typing to end, short enough to feel immediate.
constexpr int kRecomposeDelayMs = 150;

QString folderWord(NameMode mode) {
    return mode == NameMode::Rename ? QStringLiteral("リネーム元") : QStringLiteral("作成元");
}

}  // namespace

// What a worker hands back: the source folder's listing, the destination's state and the
// plan for the values that the read began with.
struct PlanWindow::FolderRead {
    QList<ListedFile> listing;
    FileError error = FileError::None;
    QString errorText;  // the system's words for an error the program does not word itself
    DestinationState destination;
    std::optional<QString> mediaLabel;
    StubContent content;  // what the plan's dummies hold
    std::optional<BatchPlan> plan;
};

namespace {

StubContent contentOf(const FormValues& values) {
    return stubContent(values.comment, values.media, values.options.commentFields);
}

}  // namespace

PlanWindow::PlanWindow(DateFormats formats, QWidget* parent)
    : QDialog(parent), m_formats(formats), m_model(new PlanTableModel(std::move(formats), this)) {
    setWindowTitle(QStringLiteral("一覧で確認"));
    setWindowFlag(Qt::Tool);
    setAttribute(Qt::WA_DeleteOnClose);
    setSizeGripEnabled(true);

    m_table = new QTableView(this);
    m_table->setObjectName(QStringLiteral("planTable"));
    m_table->setModel(m_model);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setWordWrap(false);
    m_table->setShowGrid(false);
    m_table->setAlternatingRowColors(true);
    m_table->setTextElideMode(Qt::ElideMiddle);
    m_table->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    // Tab leaves the table for the filter and the buttons; the arrows walk the cells.
    m_table->setTabKeyNavigation(false);
    // Fixed row heights and column widths: nothing measures 100,000 rows.
    QHeaderView* rows = m_table->verticalHeader();
    rows->hide();
    rows->setSectionResizeMode(QHeaderView::Fixed);
    rows->setDefaultSectionSize(fontMetrics().height() + 6);
    QHeaderView* columns = m_table->horizontalHeader();
    columns->setStretchLastSection(true);
    columns->setHighlightSections(false);
    const int padding = 3 * style()->pixelMetric(QStyle::PM_HeaderMargin) + 16;
    columns->resizeSection(int(PlanColumn::OriginalName), 210);
    columns->resizeSection(int(PlanColumn::NewName), 210);
    columns->resizeSection(
        int(PlanColumn::Modified),
        fontMetrics().horizontalAdvance(QStringLiteral("0000/00/00 00:00")) + padding);
    columns->resizeSection(
        int(PlanColumn::Size),
        fontMetrics().horizontalAdvance(QStringLiteral("000,000,000")) + padding);
    columns->setSortIndicator(int(PlanColumn::OriginalName), Qt::AscendingOrder);
    m_table->setSortingEnabled(true);

    m_summary = new QLabel(this);
    m_summary->setObjectName(QStringLiteral("summary"));
    m_summary->setTextFormat(Qt::PlainText);
    m_busy = new QProgressBar(this);
    m_busy->setObjectName(QStringLiteral("busy"));
    m_busy->setRange(0, 0);
    m_busy->setTextVisible(false);
    m_busy->setMaximumWidth(120);
    m_busy->hide();

    m_problemsOnly = new QCheckBox(QStringLiteral("問題のある行だけ表示(&P)"), this);
    m_problemsOnly->setObjectName(QStringLiteral("problemsOnly"));
    m_problemsOnly->setToolTip(QStringLiteral(
        "実行時にスキップする行、ファイルを置き換える行、隠しファイルになる行、同じ名前になる行、"
        "Windows や FAT では同じ名前になる行"));
    m_export = new QPushButton(QStringLiteral("書き出し(&E)..."), this);
    m_export->setObjectName(QStringLiteral("export"));
    m_export->setAutoDefault(false);
    // Neither button is the default: Enter in the list must not start a run.
    m_run = new QPushButton(QStringLiteral("実行(&R)"), this);
    m_run->setObjectName(QStringLiteral("run"));
    m_run->setAutoDefault(false);
    m_close = new QPushButton(QStringLiteral("閉じる(&C)"), this);
    m_close->setObjectName(QStringLiteral("close"));
    m_close->setAutoDefault(false);

    auto* status = new QHBoxLayout;
    status->addWidget(m_summary, 1);
    status->addWidget(m_busy);
    auto* commands = new QHBoxLayout;
    commands->addWidget(m_problemsOnly);
    commands->addStretch(1);
    commands->addWidget(m_export);
    commands->addWidget(m_run);
    commands->addWidget(m_close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_table, 1);
    layout->addLayout(status);
    layout->addLayout(commands);
    resize(760, 480);

    m_recompose.setSingleShot(true);
    m_recompose.setInterval(kRecomposeDelayMs);
    connect(&m_recompose, &QTimer::timeout, this, &PlanWindow::compose);
    connect(m_problemsOnly, &QCheckBox::toggled, m_model, &PlanTableModel::setProblemsOnly);
    connect(m_run, &QPushButton::clicked, this, &PlanWindow::runRequested);
    connect(m_export, &QPushButton::clicked, this, &PlanWindow::exportShown);
    connect(m_close, &QPushButton::clicked, this, &QDialog::close);
    updateCommands();
}

PlanWindow::~PlanWindow() = default;

void PlanWindow::hideEvent(QHideEvent* event) {
    QDialog::hideEvent(event);
    if (event->spontaneous()) return;
    m_worker.stop();
    m_recompose.stop();
    // Shown again, the window reads afresh: what it was reading was dropped.
    m_hasValues = false;
    updateCommands();
}

const BatchPlan* PlanWindow::plan() const {
    return m_model->plan();
}

const QList<ListedFile>& PlanWindow::listing() const {
    return m_model->listing();
}

bool PlanWindow::isBusy() const {
    return m_worker.isBusy() || m_recompose.isActive();
}

void PlanWindow::setRunAllowed(bool allowed) {
    m_runAllowed = allowed;
    updateCommands();
}

QByteArray PlanWindow::shownCsv() const {
    const BatchPlan* shown = m_model->plan();
    if (!shown) return {};
    return planCsv(*shown, m_model->listing(), m_model->shownRows(), m_model->texts());
}

std::optional<QString> PlanWindow::exportTo(const QString& path) const {
    return writeWholeFile(path, shownCsv());
}

void PlanWindow::exportShown() {
    if (!m_model->plan()) return;
    // The file dialog asks before it lets a file that exists be replaced.
    const QString path = QFileDialog::getSaveFileName(
        this, QStringLiteral("一覧の書き出し"), QDir::home().filePath(QStringLiteral("一覧.csv")),
        QStringLiteral("CSV ファイル (*.csv);;すべてのファイル (*)"));
    if (path.isEmpty()) return;
    if (const std::optional<QString> reason = exportTo(path))
        QtMessageBox().show(
            {QStringLiteral("一覧を書き出せませんでした（%1）。\n%2").arg(*reason, path),
             MessageButtons::Ok, MessageIcon::Warning, windowTitle()});
}

void PlanWindow::setValues(const FormValues& values) {
    if (m_hasValues && values == m_values) return;
    const bool folderChanged =
        !m_hasValues || values.sourceFolder != m_values.sourceFolder ||
        values.destinationFolder != m_values.destinationFolder ||
        selectedMode(values) != selectedMode(m_values) ||
        values.options.includeSubfolders != m_values.options.includeSubfolders ||
        values.options.excludedFolders != m_values.options.excludedFolders;
    m_values = values;
    m_hasValues = true;
    if (folderChanged) {
        startReading();
    } else if (m_hasListing) {
        // A read under way composes with the newest values when it ends.
        m_recompose.start();
        updateCommands();
    }
}

void PlanWindow::refresh() {
    if (m_hasValues) startReading();
}

void PlanWindow::startReading() {
    m_worker.cancel();
    m_recompose.stop();
    m_model->clear();
    m_listing.clear();
    m_destination = DestinationState{};
    m_hasListing = false;

    const NameMode mode = selectedMode(m_values);
    if (mode == NameMode::None) {
        settleWithout(QStringLiteral("ダミーファイル作成かリネームを選んでください"));
        return;
    }
    if (m_values.sourceFolder.isEmpty()) {
        settleWithout(mode == NameMode::Dummy
                          ? QStringLiteral("作成元フォルダを指定してください")
                          : QStringLiteral("リネーム元フォルダを選択してください"));
        return;
    }
    if (mode == NameMode::Dummy && m_values.destinationFolder.isEmpty()) {
        settleWithout(QStringLiteral("保存先フォルダを指定してください"));
        return;
    }

    m_summary->setText(QStringLiteral("読み込み中…"));
    m_valuesOfRead = m_values;
    auto read = std::make_shared<FolderRead>();
    const QString source = m_values.sourceFolder;
    // A rename's names go into the source folder itself.
    const QString destination = mode == NameMode::Rename ? source : m_values.destinationFolder;
    // The first plan is composed here too: a destination that already holds the dummies has
    // each of them read to compare, which takes a while for a large folder.
    m_worker.start(
        [read, source, destination, formats = m_formats, values = m_values,
         mode](const std::stop_token& stop) {
            // A file system of its own: an instance keeps the folder it listed last.
            PosixFileSystem files;
            read->listing = gatherSource(files, values, mode, formats, &read->error, nullptr);
            if (read->error != FileError::None) read->errorText = files.lastOtherErrorText();
            if (read->error != FileError::None || stop.stop_requested()) return;
            read->destination = readDestination(files, destination, source);
            read->mediaLabel = mediaLabel(values, files);
            if (stop.stop_requested()) return;
            const FormValues used = withMediaName(values, read->mediaLabel);
            read->content = contentOf(used);
            read->plan = planTree(read->listing, nameOptions(used, mode), read->content,
                                  read->destination, files, TargetLook::Judge, {}, stop);
        },
        [this, read] { takeRead(*read); });
    updateCommands();
}

void PlanWindow::takeRead(FolderRead& read) {
    if (read.error != FileError::None) {
        settleWithout(QStringLiteral("%1フォルダを開けません（%2）")
                          .arg(folderWord(selectedMode(m_values)),
                               BatchReport::reason(read.error, read.errorText)));
        return;
    }
    m_listing = std::move(read.listing);
    m_destination = std::move(read.destination);
    m_mediaLabel = std::move(read.mediaLabel);
    m_hasListing = true;
    // Options changed during the read want a plan of their own.
    if (read.plan && m_values == m_valuesOfRead) {
        m_dummyContent = std::move(read.content);
        showPlan(std::move(*read.plan));
    } else {
        compose();
    }
}

void PlanWindow::compose() {
    m_recompose.stop();
    auto composed = std::make_shared<std::optional<BatchPlan>>();
    const FormValues used = withMediaName(m_values, m_mediaLabel);
    StubContent content = contentOf(used);
    // On a worker too: a destination that already holds dummies of the same length has each of
    // them read to compare. The listing and the destination go as copies of their own.
    m_worker.start(
        [composed, listing = m_listing, destination = m_destination, content,
         options = nameOptions(used, selectedMode(m_values))](const std::stop_token& stop) {
            PosixFileSystem files;
            *composed = planTree(listing, options, content, destination, files, TargetLook::Judge,
                                 {}, stop);
        },
        [this, composed, content] {
            m_dummyContent = content;
            showPlan(std::move(**composed));
        });
    updateCommands();
}

void PlanWindow::showPlan(BatchPlan plan) {
    m_anyRowRuns = std::any_of(plan.rows.begin(), plan.rows.end(),
                               [](const PlanRow& row) { return row.runs; });
    m_summary->setText(planSummary(plan));
    // A plan shown is of the listing kept (a read clears it): composed again, it keeps the
    // user's place in the list while they type in the main window.
    if (m_model->plan() != nullptr)
        m_model->replacePlan(std::move(plan));
    else
        m_model->setPlan(std::move(plan), m_listing);
    updateCommands();
    emit planChanged();
}

void PlanWindow::settleWithout(const QString& text) {
    m_anyRowRuns = false;
    m_summary->setText(text);
    updateCommands();
    emit planChanged();
}

void PlanWindow::updateCommands() {
    m_busy->setVisible(m_worker.isBusy());
    m_export->setEnabled(m_model->plan() != nullptr);
    m_run->setEnabled(m_runAllowed && !isBusy() && m_model->plan() != nullptr && m_anyRowRuns);
}
