/*
 * Handles a box's drag and drop events itself and passes an accepted folder to m_choose. One test,
 * droppedFolder, decides both the feedback during the drag and the drop, and true is returned for
 * these events even when they are refused, so the box's own text dropping stays out of it.
 */
#include "app/FolderDropFilter.h"

#include <QDir>
#include <QDropEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QUrl>
#include <QWidget>

// The box is the parent and so deletes the filter.
FolderDropFilter::FolderDropFilter(QWidget& box, std::function<void(const QString&)> choose)
    : QObject(&box), m_choose(std::move(choose)) {
    box.setAcceptDrops(true);
    box.installEventFilter(this);
}

QString FolderDropFilter::droppedFolder(const QMimeData& data) {
    const QList<QUrl> urls = data.urls();
    if (urls.size() != 1 || !urls.front().isLocalFile()) return {};
    // Dropping /data/a.txt gives /data, and /data/ loses its trailing slash.
    const QFileInfo dropped(QDir::cleanPath(urls.front().toLocalFile()));
    if (dropped.isDir()) return dropped.absoluteFilePath();
    if (dropped.isFile()) return dropped.absolutePath();
    return {};
}

bool FolderDropFilter::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::DragEnter:
        case QEvent::DragMove: {
            auto* drag = static_cast<QDropEvent*>(event);
            if (droppedFolder(*drag->mimeData()).isEmpty())
                drag->ignore();
            else
                drag->acceptProposedAction();
            return true;
        }
        case QEvent::Drop: {
            auto* drop = static_cast<QDropEvent*>(event);
            const QString folder = droppedFolder(*drop->mimeData());
            if (folder.isEmpty()) {
                drop->ignore();
                return true;
            }
            drop->acceptProposedAction();
            m_choose(folder);
            return true;
        }
        default:
            return QObject::eventFilter(watched, event);
    }
}
