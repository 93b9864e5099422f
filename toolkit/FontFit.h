#pragma once

#include <QFont>
#include <QFontMetrics>

#include <functional>

// The font shrunk in half points until fits says its metrics fit, but not below a size that
// still reads. A pixel-sized font is left as chosen. Every caption, label and box that must
// show its text whole in a layout made for a smaller font goes through this one rule.
QFont shrunkUntil(QFont font, const std::function<bool(const QFontMetrics&)>& fits);
