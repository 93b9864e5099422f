#include "toolkit/CaptionFit.h"

#include "toolkit/FontFit.h"

#include <QAbstractButton>
#include <QFontMetrics>

void fitCaption(QAbstractButton& button, int rightLimit) {
    const int needed = button.sizeHint().width();
    if (needed <= button.width()) return;
    button.resize(qMin(needed, rightLimit - button.x()), button.height());
    // The box or circle and its spacing stay; only the caption's text shrinks.
    const int chrome = needed - button.fontMetrics().horizontalAdvance(button.text());
    button.setFont(shrunkUntil(button.font(), [&button, chrome](const QFontMetrics& metrics) {
        return chrome + metrics.horizontalAdvance(button.text()) <= button.width();
    }));
}
