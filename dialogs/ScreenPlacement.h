#pragma once

#include <QPoint>

class QWidget;

// Places a top-level window's client area on the primary screen before it is shown.
void centreOnScreen(QWidget& window);
void placeOnScreen(QWidget& window, QPoint clientTopLeft);
