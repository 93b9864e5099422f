/*
 * Steps in only for tool tip requests on cells whose text does not fit; every other help event
 * goes to QStyledItemDelegate. The text is measured with the style option that the model's data
 * has filled in, so the test follows the cell's own font.
 */
#include "dialogs/WholeTextDelegate.h"

#include <QAbstractItemView>
#include <QHelpEvent>
#include <QStyle>
#include <QToolTip>

namespace {

// Whether the text fits the room the style gives it, margins included.
bool fits(const QStyleOptionViewItem& item, const QWidget* widget) {
    const QStyle* style = widget != nullptr ? widget->style() : nullptr;
    if (style == nullptr) return true;
    const QRect room = style->subElementRect(QStyle::SE_ItemViewItemText, &item, widget);
    // The margin is taken off both sides: with a margin of 3 and a room of 100, text up to 94 wide
    // fits.
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
    return item.fontMetrics.horizontalAdvance(item.text) <= room.width() - 2 * margin;
}

}  // namespace

bool WholeTextDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view,
                                  const QStyleOptionViewItem& option, const QModelIndex& index) {
    if (event == nullptr || view == nullptr || event->type() != QEvent::ToolTip)
        return QStyledItemDelegate::helpEvent(event, view, option, index);
    QStyleOptionViewItem item = option;
    // The option passed in lacks the cell's text until this call fills it from the index.
    initStyleOption(&item, index);
    if (item.text.isEmpty() || fits(item, view))
        return QStyledItemDelegate::helpEvent(event, view, option, index);
    QString text = item.text;
    const QString own = index.data(Qt::ToolTipRole).toString();
    if (!own.isEmpty()) text += u'\n' + own;
    QToolTip::showText(event->globalPos(), text, view);
    return true;
}
