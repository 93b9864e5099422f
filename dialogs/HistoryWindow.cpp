#include "dialogs/HistoryWindow.h"

#include <QDialogButtonBox>
#include "journal/JournalStore.h"

#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

enum Column { Time, Mode, Source, Destination, Count, State };
constexpr int kIdRole = Qt::UserRole;
constexpr int kUndoableRole = Qt::UserRole + 1;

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

}  // namespace

HistoryWindow::HistoryWindow(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("履歴"));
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
    connect(m_list, &QTreeWidget::itemSelectionChanged, this, &HistoryWindow::updateButton);

    auto* kept =
        new QLabel(QStringLiteral("新しい %1 件まで、合わせて %2 GiB までの実行を記録しておき、"
                                  "それより古いものから消します。")
                       .arg(JournalStore::kKeptRuns)
                       .arg(JournalStore::kKeptBytes >> 30),
                   this);
    kept->setObjectName(QStringLiteral("keptRuns"));
    kept->setWordWrap(true);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_list);
    layout->addWidget(kept);
    layout->addWidget(buttons);
    resize(760, 320);
    updateButton();
}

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
        item->setData(Time, kUndoableRole, !run.live && !run.undone() && run.stepCount > 0);
    }
    updateButton();
}

void HistoryWindow::setUndoAllowed(bool allowed) {
    m_undoAllowed = allowed;
    updateButton();
}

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

void HistoryWindow::updateButton() {
    m_undo->setEnabled(m_undoAllowed && !chosenUndoable().isEmpty());
}
