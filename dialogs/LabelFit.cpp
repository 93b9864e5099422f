#include "dialogs/LabelFit.h"

#include <QFontMetrics>
#include <QLabel>

namespace {

constexpr qreal kSmallestPointSize = 6.0;
constexpr qreal kStep = 0.5;

}  // namespace

void fitTextToWidth(QLabel& label) {
    QFont font = label.font();
    if (font.pointSizeF() <= 0) return;  // a pixel-sized font is left as chosen
    while (QFontMetrics(font).horizontalAdvance(label.text()) > label.width() &&
           font.pointSizeF() - kStep >= kSmallestPointSize)
        font.setPointSizeF(font.pointSizeF() - kStep);
    if (font != label.font()) label.setFont(font);
}
