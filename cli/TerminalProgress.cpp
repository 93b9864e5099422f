/*
 * Draws a run's progress as one line on standard error and records how far it got in the factory's
 * Reached. Each bar that open() makes clears that record and then writes to it by reference, so
 * the factory must outlive its bars, while the counts stay readable after a bar is gone. The
 * counts are kept even when nothing is drawn. Maximum and value are zero-based, hence the plus one
 * in both.
 */
#include "cli/TerminalProgress.h"

#include "platform/Terminal.h"

#include <QElapsedTimer>
#include <QString>

#include <cstdio>
#include <optional>
#include <utility>

namespace {

constexpr int kBarWidth = 30;
// A terminal redraws slowly; a line ten times a second is enough to see it move.
constexpr qint64 kRedrawMilliseconds = 100;

class TerminalBar : public ProgressWindow {
public:
    TerminalBar(NameMode mode, bool drawn, TerminalProgress::Reached& reached)
        : m_caption(mode == NameMode::Rename ? QStringLiteral("リネーム中")
                                             : QStringLiteral("ダミー作成中")),
          m_drawn(drawn),
          m_reached(reached) {
        m_reached = {};
    }
    ~TerminalBar() override { close(); }

    void setMaximum(int maximum) override {
        m_maximum = maximum;
        m_reached.total = qint64(maximum) + 1;
    }
    void show() override {
        m_shown = true;
        m_reached.shown = true;
        m_sinceDrawn.start();
        draw();
    }
    void setValue(int value) override {
        m_value = value;
        m_reached.processed = qint64(value) + 1;
        // m_shown is tested first because the timer starts only in show().
        if (m_shown && m_sinceDrawn.elapsed() >= kRedrawMilliseconds) draw();
    }
    void setBytes(qint64 read, qint64 total) override {
        m_bytes = {read, total};
        if (m_shown && m_sinceDrawn.elapsed() >= kRedrawMilliseconds) draw();
    }
    void close() override {
        if (!m_shown) return;
        m_shown = false;
        if (!m_drawn) return;
        // Goes back to the first column and erases the line, so that a message written next starts
        // on an empty one.
        std::fputs("\r\033[K", stderr);
        std::fflush(stderr);
    }

private:
    void draw() {
        if (!m_drawn) return;
        const qint64 total = qint64(m_maximum) + 1;
        const qint64 done = m_value < 0 ? 0 : qint64(m_value) + 1;
        // With a maximum of 9 and a value of 4, done is 5 of 10 and 5 * 30 / 10 fills 15 cells;
        // before the first value, -1 gives none.
        const int filled = total > 0 ? int(done * kBarWidth / total) : kBarWidth;
        const QString line =
            QStringLiteral("\r%1 [%2%3] %4/%5")
                .arg(m_caption, QString(filled, u'#'), QString(kBarWidth - filled, u'.'))
                .arg(done)
                .arg(total);
        const QString bytes =
            m_bytes
                ? QStringLiteral(" %1/%2 MB").arg(m_bytes->first >> 20).arg(m_bytes->second >> 20)
                : QString();
        std::fputs((line + bytes).toUtf8().constData(), stderr);
        std::fflush(stderr);
        m_sinceDrawn.restart();
    }

    QString m_caption;
    bool m_drawn;
    TerminalProgress::Reached& m_reached;
    int m_maximum = 0;
    int m_value = -1;
    bool m_shown = false;
    std::optional<std::pair<qint64, qint64>> m_bytes;  // read and to read, once given
    QElapsedTimer m_sinceDrawn;
};

}  // namespace

std::unique_ptr<ProgressWindow> TerminalProgress::open(NameMode mode, std::function<void()>) {
    return std::make_unique<TerminalBar>(mode, standardErrorIsTerminal(), m_reached);
}
