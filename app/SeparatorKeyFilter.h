#pragma once

#include <QObject>

#include <functional>

// The key-press handler of the separator box: a typed "/", "." or "\" is discarded before
// it reaches the box, and so is each of them in text that an input method commits.
// afterKey runs for every typed character, kept or not, and for every commit, while the box
// still holds the text of before. Pasted text does not pass here.
class SeparatorKeyFilter : public QObject {
    Q_OBJECT

public:
    SeparatorKeyFilter(std::function<void()> afterKey, QObject* parent);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<void()> m_afterKey;
};
