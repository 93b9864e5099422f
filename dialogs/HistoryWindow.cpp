/*
 * Lists journalled runs in one tree and the files of a single chosen run in a second one below it.
 * The window reads no journal itself: showRuns fills the upper list, a selection of exactly one
 * row emits runChosen with the run's id, and the receiver answers through showFiles. Each row
 * carries its id and whether it can be undone as item data, from which both the undo button's
 * state and the ids sent with undoRequested are worked out.
 */
#include "dialogs/HistoryWindow.h"

#include "journal/JournalStore.h"
#include "naming/NameListing.h"

#include <QDialogButtonBox>

#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// The values are column indexes, so their order must match the header labels set in the
// constructor.
enum Column { Time, Mode, Source, Destination, Count, State };
enum FileColumn { Done, Name, Folder };
// Both roles are stored on the Time column's item data and must be read back from that column.
constexpr int kIdRole = Qt::UserRole;
constexpr int kUndoableRole = Qt::UserRole + 1;

// The order of the tests decides: a live run is told as such whatever else holds, and an
// unfinished run that was undone reads as undone rather than interrupted. A finished run that was
// not undone gets an empty text.
QString stateText(const JournalRun& run) {
    if (run.live) return QStringLiteral("実行中");
    switch (run.undoState) {
        case UndoState::Whole:
            return QStringLiteral("元に戻し済み");
        case UndoState::Partly:
            return QStringLiteral("一部を元に戻し済み（そのまま %1 件）").arg(run.leftAlone);
        case UndoState::None:
            break;
    }
    if (!run.finished) return QStringLiteral("中断");
    return {};
}

QString doneText(JournalStep::Kind kind) {
    switch (kind) {
        case JournalStep::Kind::Create:
            return QStringLiteral("作成");
        case JournalStep::Kind::Replace:
            return QStringLiteral("置き換え");
        case JournalStep::Kind::Rename:
            return QStringLiteral("リネーム");
        case JournalStep::Kind::MakeFolder:
            return QStringLiteral("フォルダ作成");
    }
    return {};
}

const QString& noRunChosen() {
    static const QString text = QStringLiteral("実行を一つ選ぶと、そのファイルを表示します。");
    return text;
}

}  // namespace

HistoryWindow::HistoryWindow(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("履歴"));
    // The window deletes itself when closed, so it must be created with new, and a plain pointer
    // to it dangles afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
    m_list = new QTreeWidget(this);
    m_list->setRootIsDecorated(false);
    m_list->setUniformRowHeights(true);
    m_list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_list->setHeaderLabels({QStringLiteral("日時"), QStringLiteral("種類"),
                             QStringLiteral("作成元"), QStringLiteral("保存先"),
                             QStringLiteral("件数"), QStringLiteral("状態")});
    m_list->header()->setStretchLastSection(false);
    m_list->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // The two folder columns share the spare width. These calls must follow the one above, which
    // sets the mode of all sections at once, and the header labels, which create the sections.
    m_list->header()->setSectionResizeMode(Source, QHeaderView::Stretch);
    m_list->header()->setSectionResizeMode(Destination, QHeaderView::Stretch);

    auto* buttons = new QDialogButtonBox(this);
    m_undo = buttons->addButton(QStringLiteral("元に戻す(&U)"), QDialogButtonBox::ActionRole);
    QPushButton* close = buttons->addButton(QStringLiteral("閉じる"), QDialogButtonBox::RejectRole);
    connect(close, &QPushButton::clicked, this, &QDialog::close);
    connect(m_undo, &QPushButton::clicked, this, [this] {
        const QStringList ids = chosenUndoable();
        if (!ids.isEmpty()) emit undoRequested(ids);
    });
    // Both slots hang on the same signal: the button depends on all the rows selected, the file
    // pane on whether exactly one is.
    connect(m_list, &QTreeWidget::itemSelectionChanged, this, &HistoryWindow::updateButton);
    connect(m_list, &QTreeWidget::itemSelectionChanged, this, &HistoryWindow::updateFiles);

    m_filesCaption = new QLabel(noRunChosen(), this);
    m_filesCaption->setObjectName(QStringLiteral("filesCaption"));
    m_filesCaption->setWordWrap(true);
    m_files = new QTreeWidget(this);
    m_files->setObjectName(QStringLiteral("files"));
    m_files->setRootIsDecorated(false);
    m_files->setUniformRowHeights(true);
    m_files->setHeaderLabels(
        {QStringLiteral("操作"), QStringLiteral("ファイル"), QStringLiteral("フォルダ")});
    m_files->header()->setSectionResizeMode(Done, QHeaderView::ResizeToContents);
    // Names and folders share the room, the user moving the line between them.
    m_files->setColumnWidth(Name, 320);

    // The shift by 30 turns bytes into whole GiB, dropping any remainder: 2,147,483,648 bytes read
    // as 2.
    auto* kept =
        new QLabel(QStringLiteral("新しい %1 件まで、合わせて %2 GiB までの実行を記録しておき、"
                                  "それより古いものから消します。")
                       .arg(JournalStore::kKeptRuns)
                       .arg(JournalStore::kKeptBytes >> 30),
                   this);
    kept->setObjectName(QStringLiteral("keptRuns"));
    kept->setWordWrap(true);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_list, 1);
    layout->addWidget(m_filesCaption);
    layout->addWidget(m_files, 1);
    layout->addWidget(kept);
    layout->addWidget(buttons);
    // Small enough for a screen of 800 × 450 device-independent pixels, a 1,600 × 900 one at 2×.
    resize(740, 400);
    // The list is still empty here, so this starts the undo button disabled.
    updateButton();
}

// Rebuilds the list from nothing, so the earlier selection is lost. Rows keep the order of runs,
// which must be newest first because chosenUndoable takes its order from the rows.
void HistoryWindow::showRuns(const QList<JournalRun>& runs) {
    m_list->clear();
    for (const JournalRun& run : runs) {
        auto* item = new QTreeWidgetItem(m_list);
        item->setText(Time, run.started.toString(QStringLiteral("yyyy/MM/dd H:mm:ss")));
        item->setText(Mode, modeWords(run.mode));
        item->setText(Source, run.sourceFolder);
        item->setText(Destination, run.destinationFolders.join(QStringLiteral("、")));
        // A live run's steps are not counted while it writes them.
        item->setText(Count, run.live ? QString() : QString::number(run.stepCount));
        item->setTextAlignment(Count, Qt::AlignRight | Qt::AlignVCenter);
        item->setText(State, stateText(run));
        item->setData(Time, kIdRole, run.id);
        // A run that is live, already undone or without a single step can be selected to see its
        // files, but it never enables undo.
        item->setData(Time, kUndoableRole, !run.live && !run.undone() && run.stepCount > 0);
    }
    updateButton();
}

// Empties the file pane on every selection change, so files of the previous run do not stay under
// a new choice. With no row or several rows selected it shows the hint and asks for nothing.
void HistoryWindow::updateFiles() {
    m_files->clear();
    const QList<QTreeWidgetItem*> chosen = m_list->selectedItems();
    if (chosen.size() != 1) {
        m_filesCaption->setText(noRunChosen());
        return;
    }
    // The caption is cleared before the signal, because a directly connected receiver may call
    // showFiles during the emit, and clearing afterwards would wipe the caption it set.
    m_filesCaption->setText(QString());
    emit runChosen(chosen.front()->data(Time, kIdRole).toString());
}

void HistoryWindow::showFiles(const JournalRun& run) {
    const QList<QTreeWidgetItem*> chosen = m_list->selectedItems();
    // An answer for a run that is no longer the one selected is dropped, so a late reply cannot
    // fill the pane with another run's files.
    if (chosen.size() != 1 || chosen.front()->data(Time, kIdRole).toString() != run.id) return;
    m_files->clear();
    // The rows are made without a parent and added in one call, which spares the tree an insertion
    // per row; from then on the tree owns them.
    QList<QTreeWidgetItem*> rows;
    rows.reserve(run.steps.size());
    for (const JournalStep& step : run.steps) {
        auto* row = new QTreeWidgetItem;
        row->setText(Done, doneText(step.kind));
        row->setText(Name, step.kind == JournalStep::Kind::Rename
                               ? step.oldName + QStringLiteral(" → ") + step.name
                               : step.name);
        row->setText(Folder, step.folder);
        rows.append(row);
    }
    m_files->addTopLevelItems(rows);
    // The caption must not pass a shortened list off as the whole. A run with stepCount 2500 that
    // hands over 1000 steps is told as the first 1000 of 2500. For a live run stepCount is not
    // relied on, so reaching kShownFiles is taken as the sign of a cut, even if the run has
    // exactly that many steps so far.
    const qsizetype shown = run.steps.size();
    if (shown == 0)
        m_filesCaption->setText(QStringLiteral("この実行の記録にファイルはありません。"));
    else if (!run.live && run.stepCount > shown)
        m_filesCaption->setText(
            QStringLiteral("この実行のファイル：全 %1 件のうち最初の %2 件を表示しています")
                .arg(countText(run.stepCount), countText(shown)));
    else if (run.live && shown >= kShownFiles)
        m_filesCaption->setText(QStringLiteral("この実行のファイル：最初の %1 件を表示しています")
                                    .arg(countText(shown)));
    else
        m_filesCaption->setText(
            QStringLiteral("この実行のファイル（%1 件）").arg(countText(shown)));
}

void HistoryWindow::setUndoAllowed(bool allowed) {
    m_undoAllowed = allowed;
    updateButton();
}

// Selected runs that cannot be undone are left out silently, so a mixed selection still undoes the
// rest.
QStringList HistoryWindow::chosenUndoable() const {
    QStringList ids;
    // Rows stand newest first, so walking them in order gives the undo order.
    for (int row = 0; row < m_list->topLevelItemCount(); ++row) {
        const QTreeWidgetItem* item = m_list->topLevelItem(row);
        if (item->isSelected() && item->data(Time, kUndoableRole).toBool())
            ids << item->data(Time, kIdRole).toString();
    }
    return ids;
}

// Needs both the owner's permission and at least one undoable run selected, so it is called again
// whenever either may have changed.
void HistoryWindow::updateButton() {
    m_undo->setEnabled(m_undoAllowed && !chosenUndoable().isEmpty());
}
