/*
 * Builds the version box and keeps it to one instance per slot. The constructor creates every
 * control as a child of the dialog, so closing the box destroys them with it. Clicks on the two
 * link labels go to the UrlOpener, which is held by reference and must outlive the box.
 */
#include "dialogs/frmAbout.h"

#include "dialogs/BalloonIcon.h"
#include "dialogs/LinkLabel.h"
#include "dialogs/ScreenPlacement.h"
#include "toolkit/LabelFit.h"
#include "toolkit/ToolWindowFlags.h"
#include "toolkit/Twips.h"
#include "toolkit/UrlOpener.h"

#include <QCoreApplication>
#include <QIcon>
#include <QLabel>
#include <QPushButton>

namespace {

// Plain text is forced so that a name or version containing markup characters is shown as written,
// as QLabel otherwise guesses the format.
QLabel* label(const QString& name, const QString& text, const QRect& place, QWidget* parent) {
    auto* control = new QLabel(text, parent);
    control->setObjectName(name);
    control->setTextFormat(Qt::PlainText);
    control->setGeometry(place);
    return control;
}

// A Japanese Gothic face; fontconfig picks the nearest installed one when none of these is.
QFont titleFont(QFont font) {
    font.setFamilies({QStringLiteral("ＭＳ Ｐゴシック"), QStringLiteral("MS PGothic"),
                      QStringLiteral("Noto Sans CJK JP"), QStringLiteral("IPAPGothic"),
                      QStringLiteral("VL PGothic")});
    font.setStyleHint(QFont::SansSerif);
    font.setPointSize(12);
    font.setBold(true);
    return font;
}

}  // namespace

const QString& frmAbout::webAddress() {
    // Built once and shared, so the reference returned stays valid until the program ends.
    static const QString address = QStringLiteral("https://example.jp/brindle/");
    return address;
}

const QString& frmAbout::mailAddress() {
    static const QString address = QStringLiteral("info@example.jp");
    return address;
}

frmAbout::frmAbout(const QIcon& programIcon, UrlOpener& opener)
    : QDialog(nullptr, kFixedToolWindow), m_opener(opener) {
    setObjectName(QStringLiteral("frmAbout"));
    setAttribute(Qt::WA_DeleteOnClose);
    // A tool window does not keep the program alive by default; this box does, so that
    // closing the main window leaves it on the screen.
    setAttribute(Qt::WA_QuitOnClose);
    setModal(false);
    setWindowTitle(QStringLiteral("ﾊﾞｰｼﾞｮﾝ情報"));
    setWindowIcon(balloonIcon(u'?'));
    setFixedSize(fromTwips(3855), fromTwips(1875));

    // Created in tab order.
    auto* cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setGeometry(twipsRect(1237, 1380, 1380, 345));
    // Enter presses OK from anywhere in the box that does not use the key itself.
    cmdOK->setDefault(true);
    // Together with WA_DeleteOnClose, closing also deletes the box, which empties any QPointer to
    // it.
    connect(cmdOK, &QPushButton::clicked, this, &QWidget::close);

    QLabel* picIcon = label(QStringLiteral("picIcon"), {}, twipsRect(180, 120, 480, 480), this);
    picIcon->setPixmap(programIcon.pixmap(QSize(32, 32)));
    // Replaces the size converted from twips with that of the pixmap requested, 32 by 32 pixels.
    picIcon->setFixedSize(32, 32);

    QLabel* lblDescription =
        label(QStringLiteral("lblDescription"), QStringLiteral("© 2026 Brindle Project"),
              twipsRect(840, 600, 2265, 180), this);
    lblDescription->setAlignment(Qt::AlignCenter);
    // A copy of the label's palette with only the text colour changed; the title below takes it
    // too.
    QPalette black = lblDescription->palette();
    black.setColor(QPalette::WindowText, Qt::black);
    lblDescription->setPalette(black);
    fitTextToLabel(*lblDescription);

    QLabel* lblTitle = label(QStringLiteral("lblTitle"), QCoreApplication::applicationName(),
                             twipsRect(780, 180, 1935, 285), this);
    lblTitle->setAlignment(Qt::AlignCenter);
    lblTitle->setPalette(black);
    lblTitle->setFont(titleFont(lblTitle->font()));
    fitTextToLabel(*lblTitle);

    QLabel* lblVersion = label(QStringLiteral("lblVersion"), QStringLiteral("Ver 1.0β"),
                               twipsRect(2820, 240, 825, 225), this);
    fitTextToLabel(*lblVersion);

    auto* Label1 = new LinkLabel(webAddress(), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(twipsRect(720, 900, 2475, 195));
    fitTextToLabel(*Label1);
    // The dialog is the connection's context, so the lambda cannot run once the box is gone.
    connect(Label1, &LinkLabel::clicked, this, [this] { m_opener.open(webAddress()); });

    auto* Label2 = new LinkLabel(mailAddress(), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setGeometry(twipsRect(1170, 1140, 1515, 195));
    fitTextToLabel(*Label2);
    // The label shows the bare address; the scheme is added only for opening.
    connect(Label2, &LinkLabel::clicked, this,
            [this] { m_opener.open(QStringLiteral("mailto:") + mailAddress()); });

    // Has to follow setFixedSize, since centring goes by the window's current size.
    centreOnScreen(*this);
}

// The slot is a QPointer, which turns null when the box is deleted, so the next call makes a new
// one. While a box exists, it is shown again and brought to the front, and programIcon and opener
// are not used. The caller keeps the slot between calls; the box has no parent and deletes itself.
frmAbout* frmAbout::showSingle(QPointer<frmAbout>& slot, const QIcon& programIcon,
                               UrlOpener& opener) {
    if (!slot) slot = new frmAbout(programIcon, opener);
    slot->show();
    slot->raise();
    slot->activateWindow();
    return slot;
}
