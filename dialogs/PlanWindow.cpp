#include "dialogs/PlanWindow.h"

#include "dialogs/PlanColumn.h"
#include "dialogs/PlanSummary.h"
#include "dialogs/PlanTableModel.h"
#include "dialogs/ScreenPlacement.h"
#include "dialogs/WholeTextDelegate.h"
#include "naming/BatchReport.h"
#include "naming/MediaName.h"
#include "naming/NameComposition.h"
#include "naming/NameOptions.h"
#include "naming/PlanCsv.h"
#include "naming/SourceTree.h"
#include "naming/StubContent.h"
#include "platform/FolderIdentityOf.h"
#include "platform/PosixFileSystem.h"
#include "platform/WholeFileWrite.h"
#include "settings/ListWindowGeometry.h"
#include "toolkit/QtMessageBox.h"
#include "toolkit/UrlOpener.h"

#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QHideEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QShowEvent>
#include <QStyle>
#include <QTableView>
#include <QUrl>
#include <QVBoxLayout>
#include <QWindow>

#include <algorithm>
#include <memory>
#include <optional>

namespace {

// Long enough for a burst of typing to end, short enough to feel immediate.
constexpr int kRecomposeDelayMs = 150;

// A medium swapped at a folder leaves no trace in the folder watch, which sees the folder that
// the new medium covers: the folders' device and inode are looked at this often instead.
constexpr int kIdentityCheckMs = 2000;

// A title bar's height, for placing the window where the system does not tell its frame.
constexpr int kAssumedTitleBar = 32;

QString folderWord(NameMode mode) {
    return mode == NameMode::Rename ? QStringLiteral("リネーム元") : QStringLiteral("作成元");
}

// The same files with the same details, in the same order.
bool sameFiles(const QList<ListedFile>& a, const QList<ListedFile>& b) {
    const auto same = [](const ListedFile& x, const ListedFile& y) {
        if (x.name != y.name || x.folder != y.folder || x.error != y.error ||
            x.details.has_value() != y.details.has_value())
            return false;
        if (!x.details) return true;
        return x.details->length == y.details->length && x.details->regular == y.details->regular &&
               x.details->lastModified.date == y.details->lastModified.date &&
               x.details->lastModified.time == y.details->lastModified.time;
    };
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), same);
}

// A folder shown above the table: read-only, its whole path scrolled through or in its tool tip.
QLineEdit* folderBox(const QString& name, QWidget* parent) {
    auto* box = new QLineEdit(parent);
    box->setObjectName(name);
    box->setReadOnly(true);
    box->setFrame(false);
    box->setFocusPolicy(Qt::ClickFocus);
    box->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    return box;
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
    std::optional<FolderIdentity> sourceIdentity;
    std::optional<FolderIdentity> destinationIdentity;
    std::optional<BatchPlan> plan;
};

namespace {

StubContent contentOf(const FormValues& values) {
    return stubContent(values.comment, values.media, values.options.commentFields);
}

}  // namespace

PlanWindow::PlanWindow(DateFormats formats, UrlOpener& urls, QString settingsPath, QWidget* parent)
    : QDialog(parent),
      m_formats(formats),
      m_urls(urls),
      m_settingsPath(std::move(settingsPath)),
      m_model(new PlanTableModel(std::move(formats), this)) {
    setWindowTitle(QStringLiteral("一覧で確認"));
    // A window of its own beside the main one, not a dialog kept above it.
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
    setAttribute(Qt::WA_DeleteOnClose);
    setSizeGripEnabled(true);

    m_mode = new QLabel(this);
    m_mode->setObjectName(QStringLiteral("mode"));
    m_sourceCaption = new QLabel(this);
    m_sourceBox = folderBox(QStringLiteral("sourceFolder"), this);
    m_destinationCaption = new QLabel(QStringLiteral("保存先："), this);
    m_destinationBox = folderBox(QStringLiteral("destinationFolder"), this);
    m_notice = new QLabel(this);
    m_notice->setObjectName(QStringLiteral("notice"));
    m_notice->setWordWrap(true);
    m_notice->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    m_notice->hide();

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
    m_table->setItemDelegate(new WholeTextDelegate(m_table));
    // Fixed row heights and column widths: nothing measures 100,000 rows.
    QHeaderView* rows = m_table->verticalHeader();
    rows->hide();
    rows->setSectionResizeMode(QHeaderView::Fixed);
    rows->setDefaultSectionSize(fontMetrics().height() + 6);
    QHeaderView* columns = m_table->horizontalHeader();
    columns->setStretchLastSection(true);
    columns->setHighlightSections(false);
    const int padding = 3 * style()->pixelMetric(QStyle::PM_HeaderMargin) + 16;
    // The names elide in the middle, with the whole in their tool tip; the verdict's label
    // should read whole.
    columns->resizeSection(int(PlanColumn::OriginalName), 180);
    columns->resizeSection(int(PlanColumn::NewName), 180);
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
    // Wrapped, so that however many verdicts it counts the window keeps its width.
    m_summary->setWordWrap(true);
    m_summary->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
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
    m_shownRows = new QLabel(this);
    m_shownRows->setObjectName(QStringLiteral("shownRows"));
    m_shownRows->hide();
    m_reload = new QPushButton(QStringLiteral("再読み込み(&F)"), this);
    m_reload->setObjectName(QStringLiteral("reload"));
    m_reload->setAutoDefault(false);
    m_reload->setToolTip(QStringLiteral("フォルダを読み直します (F5)"));
    m_openDestination = new QPushButton(QStringLiteral("保存先を開く(&B)"), this);
    m_openDestination->setObjectName(QStringLiteral("openDestination"));
    m_openDestination->setAutoDefault(false);
    // No button is the default: Enter in the list must not start a run.
    m_run = new QPushButton(QStringLiteral("実行(&R)"), this);
    m_run->setObjectName(QStringLiteral("run"));
    m_run->setAutoDefault(false);
    m_close = new QPushButton(QStringLiteral("閉じる(&C)"), this);
    m_close->setObjectName(QStringLiteral("close"));
    m_close->setAutoDefault(false);

    auto* folders = new QFormLayout;
    folders->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    folders->addRow(QStringLiteral("モード："), m_mode);
    folders->addRow(m_sourceCaption, m_sourceBox);
    folders->addRow(m_destinationCaption, m_destinationBox);
    auto* status = new QHBoxLayout;
    status->addWidget(m_summary, 1);
    status->addWidget(m_busy);
    auto* filter = new QHBoxLayout;
    filter->addWidget(m_problemsOnly);
    filter->addWidget(m_shownRows);
    filter->addStretch(1);
    auto* commands = new QHBoxLayout;
    commands->addWidget(m_reload);
    commands->addWidget(m_openDestination);
    commands->addStretch(1);
    commands->addWidget(m_export);
    commands->addWidget(m_run);
    commands->addWidget(m_close);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(folders);
    layout->addWidget(m_notice);
    layout->addWidget(m_table, 1);
    layout->addLayout(status);
    layout->addLayout(filter);
    layout->addLayout(commands);
    resize(760, 520);

    m_recompose.setSingleShot(true);
    m_recompose.setInterval(kRecomposeDelayMs);
    connect(&m_recompose, &QTimer::timeout, this, &PlanWindow::compose);
    connect(m_problemsOnly, &QCheckBox::toggled, m_model, &PlanTableModel::setProblemsOnly);
    connect(m_problemsOnly, &QCheckBox::toggled, this, &PlanWindow::showRowCount);
    connect(m_model, &QAbstractItemModel::modelReset, this, &PlanWindow::showRowCount);
    connect(m_model, &QAbstractItemModel::layoutChanged, this, &PlanWindow::showRowCount);
    connect(m_reload, &QPushButton::clicked, this, &PlanWindow::refresh);
    connect(new QShortcut(QKeySequence(Qt::Key_F5), this), &QShortcut::activated, this,
            &PlanWindow::refresh);
    connect(m_openDestination, &QPushButton::clicked, this, &PlanWindow::openDestination);
    connect(m_run, &QPushButton::clicked, this, &PlanWindow::runIfUnchanged);
    connect(m_export, &QPushButton::clicked, this, &PlanWindow::exportShown);
    connect(m_close, &QPushButton::clicked, this, &QDialog::close);
    connect(&m_watch, &FolderWatch::changed, this, &PlanWindow::folderChanged);
    m_identityCheck.setInterval(kIdentityCheckMs);
    connect(&m_identityCheck, &QTimer::timeout, this, &PlanWindow::checkIdentities);
    showValues();
    updateCommands();
}

PlanWindow::~PlanWindow() {
    if (isVisible() && !m_settingsPath.isEmpty())
        saveListWindowGeometry(geometry(), m_settingsPath);
}

void PlanWindow::showEvent(QShowEvent* event) {
    if (!m_placed && !event->spontaneous()) {
        m_placed = true;
        place();
    }
    QDialog::showEvent(event);
    // Qt marks a window with a parent as belonging to it, which window managers keep above
    // it; this one goes behind the main window when that has the focus.
    if (QWindow* handle = windowHandle()) handle->setTransientParent(nullptr);
}

void PlanWindow::place() {
    const QWidget* owner = parentWidget() != nullptr ? parentWidget()->window() : nullptr;
    const QScreen* screen = owner != nullptr ? owner->screen() : this->screen();
    if (screen == nullptr) return;
    // This window has no frame until it is shown: it takes the owner's, or, where the system
    // has not said (no window manager), leaves room for a title bar.
    QMargins frame;
    if (owner != nullptr)
        frame = QMargins(owner->geometry().left() - owner->frameGeometry().left(),
                         owner->geometry().top() - owner->frameGeometry().top(),
                         owner->frameGeometry().right() - owner->geometry().right(),
                         owner->frameGeometry().bottom() - owner->geometry().bottom());
    if (frame.top() <= 0) frame.setTop(kAssumedTitleBar);
    if (const std::optional<QRect> kept = loadListWindowGeometry(m_settingsPath)) {
        // On the screen it was left on, if that is still there.
        const QScreen* keptOn = QGuiApplication::screenAt(kept->center());
        const QRect available = (keptOn != nullptr ? keptOn : screen)->availableGeometry();
        setGeometry(insideScreen(*kept, available.marginsRemoved(frame)));
        return;
    }
    const QRect available = screen->availableGeometry();
    if (owner == nullptr) {
        setGeometry(insideScreen(geometry(), available.marginsRemoved(frame)));
        return;
    }
    const QSize framed = size().grownBy(frame);
    setGeometry(besideOwner(owner->frameGeometry(), framed, available).marginsRemoved(frame));
}

void PlanWindow::hideEvent(QHideEvent* event) {
    QDialog::hideEvent(event);
    if (event->spontaneous()) return;
    if (!m_settingsPath.isEmpty()) saveListWindowGeometry(geometry(), m_settingsPath);
    m_worker.stop();
    m_recompose.stop();
    m_watch.stop();
    m_identityCheck.stop();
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
    // The main window reads the folders again after its run; should it not, the watch does.
    if (allowed && m_changedWhileHeld) {
        m_changedWhileHeld = false;
        QTimer::singleShot(0, this, [this] {
            if (m_runAllowed && !isBusy()) refresh();
        });
    }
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
    m_notice->hide();
    showValues();
    if (folderChanged) {
        startReading(Read::Afresh);
    } else if (m_hasListing) {
        // A read under way composes with the newest values when it ends.
        m_recompose.start();
        updateCommands();
    }
}

void PlanWindow::refresh() {
    m_changedWhileHeld = false;
    if (m_hasValues) startReading(Read::Again);
}

void PlanWindow::folderChanged() {
    // A run changes the folders as it goes; the main window reads them again after it.
    if (!m_runAllowed)
        m_changedWhileHeld = true;
    else
        refresh();
}

void PlanWindow::startReading(Read kind) {
    m_worker.cancel();
    m_recompose.stop();
    m_watch.stop();
    m_identityCheck.stop();
    // Read again, the plan shown stays until the new one replaces it; it cannot run meanwhile.
    if (kind == Read::Afresh) m_model->clear();
    m_listing.clear();
    m_destination = DestinationState{};
    m_hasListing = false;
    m_tableHasListing = false;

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

    if (kind == Read::Afresh) m_summary->setText(QStringLiteral("読み込み中…"));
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
            SeenFolders seen;
            read->listing =
                gatherSource(files, values, mode, formats, &read->error, nullptr, &seen);
            if (read->error != FileError::None) read->errorText = files.lastOtherErrorText();
            if (read->error != FileError::None || stop.stop_requested()) return;
            read->sourceIdentity = files.folderIdentity(source);
            read->destinationIdentity = files.folderIdentity(destination);
            read->destination = readDestination(files, destination, source, std::move(seen));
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
        // A folder that appears, or a medium inserted, reads again.
        m_sourceRead = folderIdentityOf(m_values.sourceFolder);
        m_destinationRead = folderIdentityOf(destinationFolder());
        if (isVisible()) m_identityCheck.start();
        settleWithout(QStringLiteral("%1フォルダを開けません（%2）")
                          .arg(folderWord(selectedMode(m_values)),
                               BatchReport::reason(read.error, read.errorText)));
        return;
    }
    m_listing = std::move(read.listing);
    m_destination = std::move(read.destination);
    m_mediaLabel = std::move(read.mediaLabel);
    m_sourceRead = read.sourceIdentity;
    m_destinationRead = read.destinationIdentity;
    m_hasListing = true;
    watchFolders();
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
    m_summary->setText(runSummary(plan));
    // Composed again or read again, the plan keeps the user's place in the list: while they
    // type in the main window, or when the folders changed under it.
    if (m_tableHasListing) {
        m_model->replacePlan(std::move(plan));
    } else {
        const QPersistentModelIndex top = m_table->indexAt(QPoint(0, 0));
        m_model->replaceListing(std::move(plan), m_listing);
        m_tableHasListing = true;
        if (top.isValid()) m_table->scrollTo(top, QAbstractItemView::PositionAtTop);
    }
    updateCommands();
    emit planChanged();
}

void PlanWindow::settleWithout(const QString& text) {
    m_model->clear();
    m_anyRowRuns = false;
    m_summary->setText(text);
    updateCommands();
    emit planChanged();
}

void PlanWindow::runIfUnchanged() {
    m_notice->hide();
    if (!m_run->isEnabled()) return;
    if (foldersUnchanged()) {
        emit runRequested();
        return;
    }
    m_notice->setText(
        QStringLiteral("フォルダの中身が変わっていたため、読み直しました。新しい一覧を確かめてから"
                       "実行してください。"));
    m_notice->show();
    startReading(Read::Again);
}

bool PlanWindow::foldersUnchanged() const {
    const NameMode mode = selectedMode(m_values);
    PosixFileSystem files;
    if (files.folderIdentity(m_values.sourceFolder) != m_sourceRead ||
        files.folderIdentity(destinationFolder()) != m_destinationRead)
        return false;
    FileError error = FileError::None;
    const QList<ListedFile> now = gatherSource(files, m_values, mode, m_formats, &error, nullptr);
    return error == FileError::None && sameFiles(now, m_model->listing());
}

void PlanWindow::watchFolders() {
    // A list that is not on screen has nothing to keep true; shown again, it reads afresh.
    if (!isVisible()) return;
    // The top of both folders, and below them those that hold listed files: a large tree may
    // have more folders than the system gives watches, and F5 reads it all again anyway.
    const QString source = m_values.sourceFolder + u'/';
    const QString destination = destinationFolder() + u'/';
    QStringList folders{m_values.sourceFolder, destinationFolder()};
    QString previous;
    for (const ListedFile& file : m_listing) {
        if (file.folder.isEmpty() || file.folder == previous) continue;
        previous = file.folder;
        folders << source + file.folder << destination + file.folder;
        if (folders.size() > FolderWatch::maxFolders) break;
    }
    m_watch.watch(folders);
    m_identityCheck.start();
    m_reload->setToolTip(
        m_watch.watchesAll()
            ? QStringLiteral("フォルダを読み直します (F5)")
            : QStringLiteral("フォルダを読み直します (F5)。サブフォルダが多いため、"
                             "一部のフォルダの変化にしか自動では気づきません"));
}

void PlanWindow::checkIdentities() {
    if (isBusy()) return;
    if (folderIdentityOf(m_values.sourceFolder) != m_sourceRead ||
        folderIdentityOf(destinationFolder()) != m_destinationRead)
        folderChanged();
}

void PlanWindow::openDestination() {
    const QString folder = destinationFolder();
    if (!folder.isEmpty()) m_urls.open(QUrl::fromLocalFile(folder).toString(QUrl::FullyEncoded));
}

void PlanWindow::showValues() {
    const NameMode mode = selectedMode(m_values);
    m_mode->setText(m_hasValues && mode != NameMode::None ? modeWords(mode) : QString());
    m_sourceCaption->setText(folderWord(mode) + QStringLiteral("："));
    m_sourceBox->setText(m_values.sourceFolder);
    m_sourceBox->setToolTip(m_values.sourceFolder);
    m_sourceBox->setCursorPosition(0);
    // A rename's names stay in the source folder.
    const bool dummy = mode != NameMode::Rename;
    m_destinationCaption->setVisible(dummy);
    m_destinationBox->setVisible(dummy);
    m_destinationBox->setText(m_values.destinationFolder);
    m_destinationBox->setToolTip(m_values.destinationFolder);
    m_destinationBox->setCursorPosition(0);
    m_run->setText(mode == NameMode::Rename  ? QStringLiteral("リネーム(&R)")
                   : mode == NameMode::Dummy ? QStringLiteral("作成(&R)")
                                             : QStringLiteral("実行(&R)"));
}

void PlanWindow::showRowCount() {
    const qsizetype all = m_model->plan() != nullptr ? qsizetype(m_model->plan()->rows.size()) : 0;
    m_shownRows->setVisible(m_model->problemsOnly() && m_model->plan() != nullptr);
    m_shownRows->setText(shownRowsText(all, m_model->rowCount()));
}

QString PlanWindow::destinationFolder() const {
    return selectedMode(m_values) == NameMode::Rename ? m_values.sourceFolder
                                                      : m_values.destinationFolder;
}

void PlanWindow::updateCommands() {
    m_busy->setVisible(m_worker.isBusy());
    m_export->setEnabled(m_model->plan() != nullptr);
    m_run->setEnabled(m_runAllowed && !isBusy() && m_model->plan() != nullptr && m_anyRowRuns);
    const QString destination = destinationFolder();
    m_openDestination->setEnabled(!destination.isEmpty() && QFileInfo(destination).isDir());
}
