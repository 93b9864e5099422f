#pragma once

#include <QRect>
#include <QString>
#include <QTimer>
#include <QWidget>

#include <optional>
#include <utility>

class QLabel;
class QProgressBar;
class QPushButton;

// What tells the two progress windows apart.
struct ProgressFormLayout {
    QString objectName;
    QString caption;
    QString waitingText;
    QRect waitingLabel;  // in pixels
    QString cancelName;
};

// A progress window: a line asking the user to wait, a bar, and a cancel button. Modeless,
// unowned, destroyed when closed. It takes every value but moves the bar at most a few
// dozen times a second, since each move of a QProgressBar repaints it at once.
class ProgressForm : public QWidget {
    Q_OBJECT

public:
    // Interval at which the bar catches up with the latest value.
    static constexpr int kBarIntervalMs = 40;

    void setMaximum(int maximum);
    void setValue(int value);
    // Shown in the bar, beside the files, once given: the bytes read and to read.
    void setBytes(qint64 read, qint64 total);

signals:
    // The cancel button was clicked; the window stays as it is.
    void cancelClicked();

protected:
    explicit ProgressForm(const ProgressFormLayout& layout);
    // Esc does what the cancel button does, in every progress window.
    void keyPressEvent(QKeyEvent* event) override;

private:
    void showLatestValue();
    int barValue() const;

    QLabel* m_label;
    QProgressBar* m_bar;
    QPushButton* m_cancel;
    QTimer m_barTimer;
    int m_maximum = 100;
    std::optional<int> m_value;
    std::optional<std::pair<qint64, qint64>> m_bytes;
};
