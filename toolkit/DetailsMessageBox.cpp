/*
 * Builds a dialog from a message request and keeps it within its screen. The constructor lays out
 * the icon, the message with its names shortened, a hidden details view and the buttons; the
 * buttons then lead to showDetails(), save() or accept(). The whole details text stays in
 * m_details, so saving works whether or not the view was ever filled. Construction and each toggle
 * of the details end in fitToScreen(), which needs the layout and the view to exist.
 */
#include "toolkit/DetailsMessageBox.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSaveFile>
#include <QScreen>
#include <QStyle>

namespace {

constexpr int kIconSize = 32;
// What the window system's title bar and frame take beyond the box's own height.
constexpr int kWindowFrame = 48;
constexpr int kFewestDetailLines = 4;

QString defaultSavePath(QWidget* parent) {
    return QFileDialog::getSaveFileName(parent, QStringLiteral("詳細を保存"),
                                        QDir::home().filePath(QStringLiteral("結果.txt")),
                                        QStringLiteral("テキスト ファイル (*.txt)"));
}

QStyle::StandardPixmap iconOf(MessageIcon icon) {
    switch (icon) {
        case MessageIcon::Warning:
            return QStyle::SP_MessageBoxWarning;
        case MessageIcon::Question:
            return QStyle::SP_MessageBoxQuestion;
        // A request without an icon gets the information icon in this box too.
        case MessageIcon::Information:
        case MessageIcon::None:
            break;
    }
    return QStyle::SP_MessageBoxInformation;
}

// The message with each listed name shortened in its middle, keeping its reason whole, so that
// every line fits width.
QString fittedText(const MessageRequest& request, const QFontMetrics& metrics, int width) {
    if (request.listed.isEmpty()) return request.text;
    QString text = request.lead;
    for (const ListedName& listed : request.listed) {
        const QString reason = QStringLiteral("：") + listed.reason;
        // A long reason still leaves the name a third of the line.
        const int nameWidth = qMax(width / 3, width - metrics.horizontalAdvance(reason));
        // With a width of 540, a reason 100 wide leaves 440 for the name; one 450 wide leaves 180
        // rather than 90, and the label's word wrap takes the excess.
        text += u'\n' + metrics.elidedText(listed.name, Qt::ElideMiddle, nameWidth) + reason;
    }
    return text + request.trailer;
}

QScreen* screenOf(const QWidget* widget) {
    QScreen* screen = widget->screen();
    return screen ? screen : QGuiApplication::primaryScreen();
}

}  // namespace

// Title and details are copied, so the request need not outlive the constructor. An empty
// choosePath falls back to the standard save dialog.
DetailsMessageBox::DetailsMessageBox(const MessageRequest& request, SavePathChooser choosePath,
                                     QWidget* parent)
    : QDialog(parent),
      m_title(request.title.value_or(QCoreApplication::applicationName())),
      m_details(request.details),
      m_choosePath(choosePath ? std::move(choosePath) : SavePathChooser(defaultSavePath)) {
    setWindowTitle(m_title);
    auto* layout = new QGridLayout(this);

    auto* icon = new QLabel(this);
    icon->setPixmap(style()->standardIcon(iconOf(request.icon)).pixmap(kIconSize, kIconSize));
    icon->setAlignment(Qt::AlignTop);
    layout->addWidget(icon, 0, 0);

    const QMargins margins = layout->contentsMargins();
    // What remains for the text beside the icon: with margins of 9 and a spacing of 6 it is 600 -
    // 18 - 32 - 6 = 544.
    const int textWidth =
        kWidestBox - margins.left() - margins.right() - kIconSize - layout->horizontalSpacing();
    m_text = new QLabel(this);
    m_text->setObjectName(QStringLiteral("messageText"));
    // File names may hold characters that look like markup; plain text shows them as they are.
    m_text->setTextFormat(Qt::PlainText);
    m_text->setWordWrap(true);
    m_text->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_text->setText(fittedText(request, m_text->fontMetrics(), textWidth));
    // The names were shortened for exactly this width, so the layout must not change it.
    m_text->setFixedWidth(textWidth);
    layout->addWidget(m_text, 0, 1);

    m_detailsView = new QPlainTextEdit(this);
    m_detailsView->setObjectName(QStringLiteral("detailsView"));
    m_detailsView->setReadOnly(true);
    m_detailsView->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_detailsView->setTextInteractionFlags(Qt::TextSelectableByMouse |
                                           Qt::TextSelectableByKeyboard);
    m_detailsView->hide();
    layout->addWidget(m_detailsView, 1, 0, 1, 2);

    auto* buttons = new QHBoxLayout;
    m_detailsButton = new QPushButton(QStringLiteral("詳細を表示(&D)"), this);
    m_detailsButton->setObjectName(QStringLiteral("detailsButton"));
    m_detailsButton->setCheckable(true);
    // Buttons in a dialog are auto-default unless told otherwise, and would take Enter away from
    // OK when focused.
    m_detailsButton->setAutoDefault(false);
    m_saveButton = new QPushButton(QStringLiteral("保存..."), this);
    m_saveButton->setObjectName(QStringLiteral("saveButton"));
    m_saveButton->setAutoDefault(false);
    m_okButton = new QPushButton(QStringLiteral("OK"), this);
    m_okButton->setObjectName(QStringLiteral("okButton"));
    m_okButton->setDefault(true);
    buttons->addWidget(m_detailsButton);
    buttons->addWidget(m_saveButton);
    buttons->addStretch();
    buttons->addWidget(m_okButton);
    layout->addLayout(buttons, 2, 0, 1, 2);

    connect(m_detailsButton, &QPushButton::toggled, this, &DetailsMessageBox::showDetails);
    connect(m_saveButton, &QPushButton::clicked, this, &DetailsMessageBox::save);
    connect(m_okButton, &QPushButton::clicked, this, &QDialog::accept);
    m_okButton->setFocus(Qt::OtherFocusReason);
    // Comes last because it measures the finished layout and the details view's font.
    fitToScreen();
}

void DetailsMessageBox::showDetails(bool shown) {
    // Filled when first asked for: a run over a million files lists a million names.
    if (shown && m_detailsView->document()->isEmpty()) m_detailsView->setPlainText(m_details);
    m_detailsButton->setText(shown ? QStringLiteral("詳細を隠す(&D)")
                                   : QStringLiteral("詳細を表示(&D)"));
    // Visibility changes before the fit, since fitToScreen() picks the height by whether the view
    // is visible.
    m_detailsView->setVisible(shown);
    fitToScreen();
}

void DetailsMessageBox::fitToScreen() {
    const QRect screen = screenOf(this)->availableGeometry();
    const int tallest = screen.height() - kWindowFrame;
    setMaximumSize(kWidestBox, tallest);
    m_detailsView->setMinimumHeight(m_detailsView->fontMetrics().lineSpacing() *
                                    kFewestDetailLines);
    // Brings the layout up to date, so that sizeHint() already counts a view just shown or hidden.
    layout()->activate();
    const QSize wanted = sizeHint();
    // The details take half the screen at most when first shown; the user may make them taller.
    const int height = m_detailsView->isVisible() ? qMin(tallest, wanted.height() + tallest / 3)
                                                  : qMin(tallest, wanted.height());
    resize(kWidestBox, height);
    // A box grown by its details moves up to stay in view.
    if (!isVisible()) return;
    QRect placed = frameGeometry();
    // Frame size minus inner size is what the decorations take: a frame of 616 x 439 around 600 x
    // 400 adds 16 x 39, so a new height of 700 gives 616 x 739.
    placed.setSize(placed.size() - geometry().size() + QSize(kWidestBox, height));
    if (placed.bottom() > screen.bottom()) placed.moveBottom(screen.bottom());
    // Checked after the bottom edge so that the top wins when both overflow, keeping the title bar
    // in reach.
    if (placed.top() < screen.top()) placed.moveTop(screen.top());
    if (placed.topLeft() != pos()) move(placed.topLeft());
}

void DetailsMessageBox::save() {
    const QString path = m_choosePath(this);
    if (path.isEmpty()) return;
    QString error;
    if (saveDetails(path, &error)) return;
    // Both values go into one arg() call, so a "%2" inside the path is not taken for a
    // placeholder.
    QMessageBox::warning(this, m_title,
                         QStringLiteral("詳細を保存できませんでした。\n%1\n%2").arg(path, error));
}

bool DetailsMessageBox::saveDetails(const QString& path, QString* error) const {
    QSaveFile file(path);
    // The order matters: commit() puts the file in place only after open and write have succeeded,
    // and without it QSaveFile discards what was written. write() gives -1 on failure, while 0 is
    // a valid result for empty details.
    if (file.open(QIODevice::WriteOnly) && file.write(m_details.toUtf8()) >= 0 && file.commit())
        return true;
    if (error) *error = file.errorString();
    return false;
}
