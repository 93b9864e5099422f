/*
 * Builds the fixed-size window that the progress windows share and feeds its bar. setValue and
 * setBytes only store the latest figures and start a single-shot timer; when it fires,
 * showLatestValue draws them, so a burst of calls costs one update. setMaximum acts at once. The
 * button and Esc merely emit cancelClicked, and what follows is up to whoever is connected.
 */
#include "dialogs/ProgressForm.h"

#include "dialogs/BalloonIcon.h"
#include "toolkit/LabelFit.h"
#include "toolkit/ToolWindowFlags.h"
#include "toolkit/Twips.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QProgressBar>
#include <QPushButton>

#include <algorithm>

ProgressForm::ProgressForm(const ProgressFormLayout& layout)
    : QWidget(nullptr, kFixedToolWindow),
      m_label(new QLabel(layout.waitingText, this)),
      m_bar(new QProgressBar(this)),
      m_cancel(new QPushButton(QStringLiteral("中止"), this)) {
    setObjectName(layout.objectName);
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(layout.caption);
    setWindowIcon(balloonIcon(u'i'));
    setFixedSize(fromTwips(4155), fromTwips(1365));

    m_label->setObjectName(QStringLiteral("Label1"));
    m_label->setGeometry(layout.waitingLabel);
    m_label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    fitTextToLabel(*m_label);

    m_bar->setObjectName(QStringLiteral("ProgressBar1"));
    m_bar->setGeometry(twipsRect(240, 480, 3675, 315));
    m_bar->setOrientation(Qt::Horizontal);
    m_bar->setTextVisible(false);
    m_bar->setRange(0, m_maximum);
    m_bar->setValue(0);

    m_cancel->setObjectName(layout.cancelName);
    m_cancel->setGeometry(twipsRect(1440, 900, 1275, 375));
    m_cancel->setAutoDefault(false);
    m_cancel->setDefault(false);
    connect(m_cancel, &QPushButton::clicked, this, &ProgressForm::cancelClicked);

    m_barTimer.setSingleShot(true);
    m_barTimer.setInterval(kBarIntervalMs);
    connect(&m_barTimer, &QTimer::timeout, this, &ProgressForm::showLatestValue);
}

void ProgressForm::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        emit cancelClicked();
        return;
    }
    QWidget::keyPressEvent(event);
}

void ProgressForm::setMaximum(int maximum) {
    m_maximum = maximum;
    // A bar whose minimum equals its maximum would turn into a busy indicator; an empty
    // listing (-1) and a single file (0) get a bar of one step instead.
    m_bar->setRange(0, std::max(maximum, 1));
    // Takes the stored value against the new maximum at once, without waiting for the timer.
    m_bar->setValue(barValue());
}

void ProgressForm::setValue(int value) {
    m_value = value;
    // A running timer is left alone: restarting it at each call would let a steady stream of
    // values put the update off for ever.
    if (!m_barTimer.isActive()) m_barTimer.start();
}

void ProgressForm::setBytes(qint64 read, qint64 total) {
    m_bytes = {read, total};
    if (!m_barTimer.isActive()) m_barTimer.start();
}

void ProgressForm::showLatestValue() {
    m_bar->setValue(barValue());
    if (!m_bytes) return;
    const QLocale locale(QLocale::Japanese, QLocale::Japan);
    const auto megabytes = [&](qint64 bytes) { return locale.toString(bytes >> 20); };
    // Value and maximum count from zero, so value 4 with maximum 9 reads 5 / 10. The shift by 20
    // drops the fraction of a megabyte: 3,000,000 bytes show as 2.
    const qint64 files = m_value ? qint64(*m_value) + 1 : 0;
    m_bar->setFormat(QStringLiteral("%1 / %2 件　%3 / %4 MB")
                         .arg(locale.toString(files), locale.toString(qint64(m_maximum) + 1),
                              megabytes(m_bytes->first), megabytes(m_bytes->second)));
    m_bar->setTextVisible(true);
}

// The bar stands empty until the first value; with a maximum of 0 the one value fills it.
int ProgressForm::barValue() const {
    if (!m_value) return 0;
    // With maximum 0 the bar's range is 0 to 1, so value 0 returns 1 and fills it; with -1 it
    // stays empty. Otherwise values are clamped: 12 of 9 gives 9.
    if (m_maximum <= 0) return m_maximum == 0 && *m_value >= 0 ? 1 : 0;
    return std::clamp(*m_value, 0, m_maximum);
}
