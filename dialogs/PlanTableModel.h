#pragma once

#include "dialogs/PlanClashes.h"
#include "dialogs/PlanColumn.h"
#include "naming/BatchPlan.h"
#include "naming/PlanRowText.h"
#include "naming/SourceListing.h"
#include "platform/DateFormats.h"

#include <QAbstractTableModel>
#include <QIcon>
#include <QList>

#include <array>
#include <functional>
#include <optional>
#include <vector>

// A batch plan as a table: one row per listed file with its original and new name, its date
// and size, and the plan's verdict in the verdict's colour. Rows that a run skips are tinted
// and their new name struck through. The model sorts and filters itself on raw keys (see
// PlanRowOrder), so that a plan of 100,000 rows sorts in a moment.
class PlanTableModel : public QAbstractTableModel {
    Q_OBJECT

public:
    explicit PlanTableModel(DateFormats formats, QObject* parent = nullptr);

    // Shows plan, made from listing, in the sort order and with the filter chosen.
    void setPlan(BatchPlan plan, QList<ListedFile> listing);
    // Shows plan, composed again from the listing shown: the view's selection and current
    // row stay on their files.
    void replacePlan(BatchPlan plan);
    // Shows plan, made from a listing read again: the view's selection and current row stay on
    // their files where the new listing still has them.
    void replaceListing(BatchPlan plan, QList<ListedFile> listing);
    // Shows no plan.
    void clear();
    // The plan shown; null when there is none.
    const BatchPlan* plan() const { return m_plan ? &*m_plan : nullptr; }
    const QList<ListedFile>& listing() const { return m_listing; }

    // Shows only the rows that need attention (needsAttention), or every row again.
    void setProblemsOnly(bool problemsOnly);
    bool problemsOnly() const { return m_problemsOnly; }

    // The plan row shown at a table row.
    const PlanRow& planRow(int row) const;
    // The indexes of the plan rows shown, one per table row in its order.
    const std::vector<qsizetype>& shownRows() const { return m_shown; }
    const PlanRowText& texts() const { return m_texts; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    void sort(int column, Qt::SortOrder order) override;

private:
    QString text(const PlanRow& row, const ListedFile& file, PlanColumn column) const;
    QString toolTip(const PlanRow& row, const ListedFile& file) const;
    // The rows shown, in their order, afresh from the plan, the sort and the filter.
    void arrangeRows();
    // Applies change and arranges the rows again, moving the persistent indexes with their
    // files; those of files no longer shown become invalid.
    void rearrange(const std::function<void()>& change, LayoutChangeHint hint);
    // Forgets what was worked out from the plan and listing shown, before either changes.
    void forgetClashes() { m_clashes.reset(); }

    PlanRowText m_texts;
    std::array<QIcon, kVerdictCount> m_marks;
    std::optional<BatchPlan> m_plan;
    QList<ListedFile> m_listing;
    std::vector<qsizetype> m_shown;  // indexes of plan rows, one per table row
    PlanColumn m_sortColumn = PlanColumn::OriginalName;
    Qt::SortOrder m_sortOrder = Qt::AscendingOrder;
    bool m_problemsOnly = false;
    // Worked out on the first tool tip that asks: most plans are never hovered over.
    mutable std::optional<PlanClashes> m_clashes;
};
