#include "toolkit/DesktopUrlOpener.h"

#include <QDesktopServices>
#include <QUrl>

void DesktopUrlOpener::open(const QString& address) {
    // The result is ignored: a link that cannot be opened shows nothing.
    QDesktopServices::openUrl(QUrl(address));
}
