/*
 * Works out where top-level windows go. The first two functions move a window on the primary
 * screen by its current size, so the size must be set beforehand. The other two are plain
 * rectangle arithmetic, and besideOwner passes its choice through insideScreen to keep it within
 * the free area.
 */
#include "dialogs/ScreenPlacement.h"

#include <QGuiApplication>
#include <QRect>
#include <QScreen>
#include <QWidget>

void centreOnScreen(QWidget& window) {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) return;
    QRect client(QPoint(), window.size());
    client.moveCenter(screen->availableGeometry().center());
    window.setGeometry(client);
}

void placeOnScreen(QWidget& window, QPoint clientTopLeft) {
    const QScreen* screen = QGuiApplication::primaryScreen();
    // Without a primary screen the offset counts from (0, 0).
    const QPoint origin = screen ? screen->geometry().topLeft() : QPoint();
    window.setGeometry(QRect(origin + clientTopLeft, window.size()));
}

namespace {

// Between the two windows, so that their frames do not touch.
constexpr int kGap = 8;
// Over the owner, far enough that its title and first controls stay in view.
constexpr int kOffset = 48;

}  // namespace

QRect besideOwner(const QRect& owner, QSize size, const QRect& available) {
    size = size.boundedTo(available.size());
    QRect window(QPoint(), size);
    // QRect::right() is the last pixel inside, hence the + 1 on both sides. An owner 800 wide at x
    // 0 puts a window 400 wide at x 808; it ends at 1208 and fits a free width of 1280.
    if (owner.right() + 1 + kGap + size.width() <= available.right() + 1)
        window.moveTopLeft({owner.right() + 1 + kGap, owner.top()});
    else if (owner.left() - kGap - size.width() >= available.left())
        window.moveTopLeft({owner.left() - kGap - size.width(), owner.top()});
    else
        window.moveTopLeft(owner.topLeft() + QPoint(kOffset, kOffset));
    return insideScreen(window, available);
}

QRect insideScreen(const QRect& window, const QRect& available) {
    // Shrunk first, so that pulling one edge in cannot push the opposite one out.
    QRect inside(window.topLeft(), window.size().boundedTo(available.size()));
    if (inside.right() > available.right()) inside.moveRight(available.right());
    if (inside.bottom() > available.bottom()) inside.moveBottom(available.bottom());
    if (inside.left() < available.left()) inside.moveLeft(available.left());
    if (inside.top() < available.top()) inside.moveTop(available.top());
    return inside;
}
