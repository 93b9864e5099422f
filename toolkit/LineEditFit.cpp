#include "toolkit/LineEditFit.h"

#include "toolkit/FontFit.h"

#include <QFontMetrics>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionFrame>

namespace {

// Japanese text falls back to the CJK font, whose line is taller than most Latin fonts'.
const QString& tallLine() {
    static const QString text = QStringLiteral("漢あgjpqy_");
    return text;
}

// Where the box draws its text: inside its frame and its text margins.
QRect textArea(const QLineEdit& edit) {
    QStyleOptionFrame frame;
    frame.initFrom(&edit);
    frame.rect = edit.rect();
    frame.lineWidth = edit.hasFrame()
                          ? edit.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &frame, &edit)
                          : 0;
    frame.state |= QStyle::State_Sunken;
    return edit.style()
        ->subElementRect(QStyle::SE_LineEditContents, &frame, &edit)
        .marginsRemoved(edit.textMargins());
}

bool lineFits(const QFontMetrics& metrics, int height) {
    return qMax(metrics.height(), metrics.boundingRect(tallLine()).height()) <= height;
}

void setFontIfOther(QLineEdit& edit, const QFont& font) {
    if (font != edit.font()) edit.setFont(font);
}

}  // namespace

void fitLineEditFont(QLineEdit& edit) {
    const int height = textArea(edit).height();
    setFontIfOther(edit, shrunkUntil(edit.font(), [height](const QFontMetrics& metrics) {
                       return lineFits(metrics, height);
                   }));
}
