#pragma once

#include <QStyledItemDelegate>

// Draws cells as usual; the tool tip of a cell whose text the view cuts short starts with the
// whole text, followed by the model's own tool tip, if any.
class WholeTextDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;

    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;
};
