/*
 * Shrinks a label's font to its width first, then enlarges the label if the chosen font's line is
 * taller.
 */
#include "toolkit/LabelFit.h"

#include "toolkit/FontFit.h"

#include <QFontMetrics>
#include <QLabel>

void fitTextToLabel(QLabel& label) {
    const QFont font = shrunkUntil(label.font(), [&label](const QFontMetrics& metrics) {
        return metrics.horizontalAdvance(label.text()) <= label.width();
    });
    if (font != label.font()) label.setFont(font);
    const int lineHeight = QFontMetrics(font).height();
    if (label.height() < lineHeight) {
        const int grow = lineHeight - label.height();
        // A label 12 high at y 20 with a 17 px line grows by 5 and moves to y 18.
        label.setGeometry(label.x(), label.y() - grow / 2, label.width(), lineHeight);
    }
}
