#pragma once

#include <QObject>
#include <QString>

#include <functional>

class QMimeData;
class QWidget;

// Lets a folder box take a folder dragged from a file manager. One local folder is taken as it
// is; one local file stands for the folder that holds it, as a file dragged from a disc is the
// quicker gesture; several items or a remote address are refused, as the box holds one folder.
class FolderDropFilter : public QObject {
public:
    // choose receives the folder as the folder browser would give it.
    FolderDropFilter(QWidget& box, std::function<void(const QString&)> choose);

    // The folder that data stands for, or an empty text when it is refused.
    static QString droppedFolder(const QMimeData& data);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<void(const QString&)> m_choose;
};
