#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

class QWidget;

// Places a top-level window's client area on the primary screen before it is shown.
void centreOnScreen(QWidget& window);
void placeOnScreen(QWidget& window, QPoint clientTopLeft);

// Where a window of the given frame size goes beside owner's frame on a screen whose free
// area is available: to its right where there is room, else to its left, else over it,
// offset down and to the right. Level with the owner's top where it can be; always inside
// available, and shrunk to it when larger.
QRect besideOwner(const QRect& owner, QSize size, const QRect& available);

// window moved, and shrunk where it is larger, to lie inside available: a remembered place
// on a screen that has since become smaller, or gone.
QRect insideScreen(const QRect& window, const QRect& available);
