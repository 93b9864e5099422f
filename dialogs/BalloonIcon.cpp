/*
 * Paints the balloon anew for each icon size from fractions of its side, so that the proportions
 * hold without scaling a bitmap.
 */
#include "dialogs/BalloonIcon.h"

#include <QFont>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace {

QPixmap drawBalloon(int size, QChar symbol) {
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);

    const qreal s = size;
    // The body ends at 0.75 of the height, leaving the quarter below it to the tail.
    const QRectF body(0.06 * s, 0.05 * s, 0.88 * s, 0.70 * s);
    QPainterPath outline;
    outline.addEllipse(body);
    QPainterPath tail;
    tail.moveTo(0.26 * s, 0.62 * s);
    tail.lineTo(0.14 * s, 0.95 * s);
    tail.lineTo(0.48 * s, 0.70 * s);
    tail.closeSubpath();
    // United into one path, so that no line is drawn where the tail meets the body.
    outline = outline.united(tail);

    // Size 48 gives a pen of 2 pixels; size 16 would give 0.67 and is raised to 1.
    painter.setPen(QPen(QColor(64, 64, 64), qMax(1.0, s / 24.0)));
    painter.setBrush(Qt::white);
    painter.drawPath(outline);

    QFont font(QStringLiteral("DejaVu Serif"));
    font.setStyleHint(QFont::Serif);
    font.setBold(true);
    font.setPixelSize(qMax(6, qRound(0.56 * s)));
    painter.setFont(font);
    painter.setPen(QColor(0, 0, 255));
    painter.drawText(body, Qt::AlignCenter, QString(symbol));
    return pixmap;
}

}  // namespace

QIcon balloonIcon(QChar symbol) {
    QIcon icon;
    for (const int size : {16, 24, 32, 48, 64}) icon.addPixmap(drawBalloon(size, symbol));
    return icon;
}
