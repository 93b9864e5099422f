#pragma once

#include <QFontMetrics>
#include <QLabel>
#include <QRect>

#include <cstdlib>

#include <gtest/gtest.h>

// A one-line label stands at its laid-out left, width and vertical centre, grown in height
// only as far as its font needs, and shows its whole text.
inline void expectLabelFitsItsPlace(const QLabel& label, const QRect& laidOut) {
    SCOPED_TRACE(label.objectName().toStdString());
    const QRect shown = label.geometry();
    EXPECT_EQ(shown.left(), laidOut.left());
    EXPECT_EQ(shown.width(), laidOut.width());
    EXPECT_GE(shown.height(), laidOut.height());
    EXPECT_LE(std::abs(shown.center().y() - laidOut.center().y()), 1);
    const QFontMetrics metrics(label.font());
    EXPECT_LE(metrics.horizontalAdvance(label.text()), shown.width()) << "cuts its text";
    EXPECT_LE(metrics.height(), shown.height()) << "cuts its descenders";
}
