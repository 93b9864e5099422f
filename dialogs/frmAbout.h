#pragma once

#include <QDialog>
#include <QPointer>

class QIcon;
class UrlOpener;

// The about box: name, version and copyright with the program's icon, and links to the
// project's web page and mail address. Modeless, unowned, destroyed when closed; it keeps
// the program running while it is open, like a main window. The opener must outlive it.
class frmAbout : public QDialog {
    Q_OBJECT

public:
    frmAbout(const QIcon& programIcon, UrlOpener& opener);

    // The Help command: creates the box when slot holds none, else brings the open one to
    // the front, so that there is never more than one. Returns the box.
    static frmAbout* showSingle(QPointer<frmAbout>& slot, const QIcon& programIcon,
                                UrlOpener& opener);

    static const QString& webAddress();
    static const QString& mailAddress();

private:
    UrlOpener& m_opener;
};
