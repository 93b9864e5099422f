/*
 * Passes text to and from the application's clipboard, reducing "\r\n" to "\n" on the way out
 * only.
 */
#include "toolkit/QtClipboard.h"

#include <QClipboard>
#include <QGuiApplication>

void QtClipboard::setText(const QString& text) {
    QString plain = text;
    plain.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QGuiApplication::clipboard()->setText(plain);
}

QString QtClipboard::text() const {
    return QGuiApplication::clipboard()->text();
}
