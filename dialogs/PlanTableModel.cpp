/*
 * Presents a batch plan and its file listing to item views. Two steps lead from a table row to its
 * file: m_shown holds the plan row for each table row, and that plan row's file field indexes the
 * listing. arrangeRows rebuilds m_shown from the sort column, order and filter after every change.
 * Changes reach the views either as a model reset, which discards selection and current row, or as
 * a layout change, which moves persistent indexes to the rows where their files now stand.
 */
#include "dialogs/PlanTableModel.h"

#include "dialogs/PlanRowOrder.h"
#include "dialogs/VerdictPresentation.h"
#include "naming/BatchReport.h"

#include <QBrush>
#include <QFont>
#include <QHash>
#include <QStringList>

namespace {

// As an int, which item views of every Qt 6 version read.
const QVariant kRightAligned(int(Qt::AlignRight | Qt::AlignVCenter));

QString columnTitle(PlanColumn column) {
    switch (column) {
        case PlanColumn::OriginalName:
            return QStringLiteral("元の名前");
        case PlanColumn::NewName:
            return QStringLiteral("新しい名前");
        case PlanColumn::Modified:
            return QStringLiteral("日付");
        case PlanColumn::Size:
            return QStringLiteral("サイズ");
        case PlanColumn::Judgement:
            return QStringLiteral("判定");
    }
    return {};
}

}  // namespace

PlanTableModel::PlanTableModel(DateFormats formats, QObject* parent)
    : QAbstractTableModel(parent), m_texts(std::move(formats)) {
    // The marks are made once, since data is asked for them at each repaint. Verdict values must
    // run from 0 to kVerdictCount - 1 without gaps, as they index this array.
    for (std::size_t v = 0; v < kVerdictCount; ++v) m_marks[v] = verdictMark(Verdict(v));
}

void PlanTableModel::setPlan(BatchPlan plan, QList<ListedFile> listing) {
    beginResetModel();
    // A PlanClashes refers to m_plan and m_listing and holds row numbers taken from them, so one
    // built earlier must not be used after either changes.
    forgetClashes();
    m_plan = std::move(plan);
    m_listing = std::move(listing);
    arrangeRows();
    endResetModel();
}

// Takes a new plan for the same listing. Row i of the old and the new plan must stand for the same
// file, because selections are carried over by plan row number.
void PlanTableModel::replacePlan(BatchPlan plan) {
    // With another number of rows that match is impossible, so the model is reset and the
    // selection goes.
    if (!m_plan || plan.rows.size() != m_plan->rows.size()) {
        setPlan(std::move(plan), m_listing);
        return;
    }
    rearrange(
        [this, &plan] {
            forgetClashes();
            m_plan = std::move(plan);
        },
        NoLayoutChangeHint);
    // Every cell may read differently now.
    if (!m_shown.empty()) emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

// Takes a plan with a freshly read listing, where files may have come, gone or moved to other
// positions, so selections are carried over by folder and name rather than by number.
void PlanTableModel::replaceListing(BatchPlan plan, QList<ListedFile> listing) {
    if (!m_plan) {
        setPlan(std::move(plan), std::move(listing));
        return;
    }
    // A file is known by its folder and name across two listings.
    const auto key = [](const ListedFile& file) -> QString {
        // The null character keeps the two parts apart: without it, folder "a" with name "bc" and
        // folder "ab" with name "c" would give the same key.
        return file.folder + QChar(0) + file.name;
    };
    emit layoutAboutToBeChanged();
    // Read after the signal, because views and proxies may create persistent indexes in answer to
    // it.
    const QModelIndexList before = persistentIndexList();
    QStringList keys;
    keys.reserve(before.size());
    // The keys must be taken before the plan and listing are replaced, as planRow and m_listing
    // still describe the old rows here.
    for (const QModelIndex& index : before) keys << key(m_listing[planRow(index.row()).file]);
    forgetClashes();
    m_plan = std::move(plan);
    m_listing = std::move(listing);
    arrangeRows();
    QHash<QString, int> shownAt;
    shownAt.reserve(qsizetype(m_shown.size()));
    for (std::size_t i = 0; i < m_shown.size(); ++i)
        shownAt.insert(key(m_listing[planRow(int(i)).file]), int(i));
    QModelIndexList after;
    after.reserve(before.size());
    for (qsizetype i = 0; i < before.size(); ++i) {
        // A file that is gone, or that the filter now hides, gets -1 and its index becomes
        // invalid, which drops it from the selection.
        const int row = shownAt.value(keys[i], -1);
        after << (row < 0 ? QModelIndex() : index(row, before[i].column()));
    }
    changePersistentIndexList(before, after);
    emit layoutChanged();
}

void PlanTableModel::clear() {
    beginResetModel();
    forgetClashes();
    m_plan.reset();
    m_listing.clear();
    m_shown.clear();
    endResetModel();
}

// Filtering goes through a reset, so the selection is not kept. Without a plan the setting is just
// remembered for the next one.
void PlanTableModel::setProblemsOnly(bool problemsOnly) {
    if (problemsOnly == m_problemsOnly) return;
    beginResetModel();
    m_problemsOnly = problemsOnly;
    arrangeRows();
    endResetModel();
}

// Needs a plan and a row below rowCount; neither is checked here. The result refers into m_plan,
// which toolTip depends on.
const PlanRow& PlanTableModel::planRow(int row) const {
    return m_plan->rows[std::size_t(m_shown[std::size_t(row)])];
}

int PlanTableModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_shown.size());
}

int PlanTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : kPlanColumnCount;
}

QVariant PlanTableModel::data(const QModelIndex& index, int role) const {
    // This also covers the model without a plan: m_shown is then empty, so no row passes and
    // planRow is not reached.
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= kPlanColumnCount)
        return {};
    const PlanRow& row = planRow(index.row());
    const ListedFile& file = m_listing[row.file];
    const auto column = PlanColumn(index.column());
    switch (role) {
        case Qt::DisplayRole:
            return text(row, file, column);
        case Qt::ToolTipRole:
            if (column == PlanColumn::Judgement) return toolTip(row, file);
            break;
        case Qt::TextAlignmentRole:
            if (column == PlanColumn::Size) return kRightAligned;
            break;
        case Qt::ForegroundRole:
            if (column == PlanColumn::Judgement) return QBrush(verdictColour(row.verdict));
            break;
        case Qt::DecorationRole:
            if (column == PlanColumn::Judgement) return m_marks[std::size_t(row.verdict)];
            break;
        case Qt::BackgroundRole:
            if (!row.runs) return QBrush(skippedRowTint());
            break;
        case Qt::FontRole:
            // The name that a skipped row does not get.
            if (!row.runs && column == PlanColumn::NewName) {
                QFont font;
                font.setStrikeOut(true);
                return font;
            }
            break;
        default:
            break;
    }
    return {};
}

QVariant PlanTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section >= kPlanColumnCount) return {};
    if (role == Qt::DisplayRole) return columnTitle(PlanColumn(section));
    if (role == Qt::TextAlignmentRole && PlanColumn(section) == PlanColumn::Size)
        return kRightAligned;
    return {};
}

// The choice is kept even without a plan, and arrangeRows applies it once one is set; rearrange
// itself needs a plan.
void PlanTableModel::sort(int column, Qt::SortOrder order) {
    if (column < 0 || column >= kPlanColumnCount) return;
    m_sortColumn = PlanColumn(column);
    m_sortOrder = order;
    if (m_plan) rearrange([] {}, VerticalSortHint);
}

// Runs change and re-sorts between the two layout signals, keeping persistent indexes on their
// plan rows. The change may replace the plan but must leave its row count and the meaning of each
// row number alone.
void PlanTableModel::rearrange(const std::function<void()>& change, LayoutChangeHint hint) {
    emit layoutAboutToBeChanged({}, hint);
    // Table rows stand for plan rows, which stand for the files of the listing.
    const QModelIndexList before = persistentIndexList();
    // Table rows are translated to plan rows while m_shown is still the old one; after change and
    // arrangeRows that link is lost.
    std::vector<qsizetype> planRowsBefore;
    planRowsBefore.reserve(std::size_t(before.size()));
    for (const QModelIndex& index : before)
        planRowsBefore.push_back(m_shown[std::size_t(index.row())]);
    change();
    arrangeRows();
    // The inverse of m_shown, with -1 for rows the filter hides. If m_shown goes from 2, 0, 1 to
    // 0, 1, 2, an index on table row 0 meant plan row 2 and moves to table row 2.
    std::vector<int> shownAt(m_plan->rows.size(), -1);
    for (std::size_t i = 0; i < m_shown.size(); ++i) shownAt[std::size_t(m_shown[i])] = int(i);
    QModelIndexList after;
    after.reserve(before.size());
    for (qsizetype i = 0; i < before.size(); ++i) {
        const int row = shownAt[std::size_t(planRowsBefore[std::size_t(i)])];
        after << (row < 0 ? QModelIndex() : index(row, before[i].column()));
    }
    changePersistentIndexList(before, after);
    emit layoutChanged({}, hint);
}

QString PlanTableModel::text(const PlanRow& row, const ListedFile& file, PlanColumn column) const {
    switch (column) {
        case PlanColumn::OriginalName:
            return PlanRowText::originalName(file);
        case PlanColumn::NewName:
            return PlanRowText::newName(row, file);
        case PlanColumn::Modified:
            return m_texts.modified(file);
        case PlanColumn::Size:
            return m_texts.size(file);
        case PlanColumn::Judgement:
            return PlanRowText::judgement(row, *m_plan);
    }
    return {};
}

QString PlanTableModel::toolTip(const PlanRow& row, const ListedFile& file) const {
    // A file that could not be looked at, or whose name cannot be read, says why rather than
    // what its verdict means.
    QString text;
    if (!file.details)
        text = BatchReport::reason(file.error);
    else if (file.text.isNull())
        text = QStringLiteral("ファイル名の文字コードを読めません");
    else
        text = verdictExplanation(row.verdict, m_plan->mode);
    // Built at the first tool tip after a change and then kept, since it goes through every row of
    // the plan and most plans change without one being shown.
    if (!m_clashes) m_clashes.emplace(*m_plan, m_listing);
    // The row number comes from the row's address, so row must be a reference into m_plan->rows; a
    // copy would give a meaningless number.
    const QString clash = m_clashes->line(&row - m_plan->rows.data());
    if (!clash.isEmpty()) text += u'\n' + clash;
    if (!row.runs) text += QStringLiteral("\n実行時はスキップします");
    return text;
}

void PlanTableModel::arrangeRows() {
    m_shown.clear();
    if (!m_plan) return;
    m_shown = sortedRows(*m_plan, m_listing, m_sortColumn, m_sortOrder);
    // Filtering after the sort keeps the order of the rows that remain.
    if (m_problemsOnly)
        std::erase_if(m_shown, [this](qsizetype row) {
            return !needsAttention(m_plan->rows[std::size_t(row)]);
        });
}
