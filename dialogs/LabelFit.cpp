/*
 * Lowers a label's font size in half-point steps until the text fits, but not below 6 points, then
 * makes the label tall enough for one line.
 */
#include "dialogs/LabelFit.h"

#include <QFontMetrics>
#include <QLabel>

namespace {

constexpr qreal kSmallestPointSize = 6.0;
constexpr qreal kStep = 0.5;

}  // namespace

void fitTextToLabel(QLabel& label) {
    QFont font = label.font();
    if (font.pointSizeF() > 0) {  // a pixel-sized font is left as chosen
        while (QFontMetrics(font).horizontalAdvance(label.text()) > label.width() &&
               font.pointSizeF() - kStep >= kSmallestPointSize)
            font.setPointSizeF(font.pointSizeF() - kStep);
        if (font != label.font()) label.setFont(font);
    }
    const int lineHeight = QFontMetrics(font).height();
    if (label.height() < lineHeight) {
        // Growing from 12 to 17 pixels moves the top up by 2, which keeps the text's middle in
        // place.
        const int grow = lineHeight - label.height();
        label.setGeometry(label.x(), label.y() - grow / 2, label.width(), lineHeight);
    }
}
