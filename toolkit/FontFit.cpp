/*
 * Steps a point size down until the caller's test accepts the metrics or 6 pt is reached, so the
 * returned font may still not fit.
 */
#include "toolkit/FontFit.h"

namespace {

constexpr qreal kSmallestPointSize = 6.0;
constexpr qreal kStep = 0.5;

}  // namespace

QFont shrunkUntil(QFont font, const std::function<bool(const QFontMetrics&)>& fits) {
    if (font.pointSizeF() <= 0) return font;
    while (!fits(QFontMetrics(font)) && font.pointSizeF() - kStep >= kSmallestPointSize)
        font.setPointSizeF(font.pointSizeF() - kStep);
    return font;
}
