/*
 * Joins bursts of directory changes into one signal: each change restarts a single-shot timer, and
 * its timeout is what emits changed.
 */
#include "dialogs/FolderWatch.h"

#include <QFileInfo>

namespace {

// Long enough for a file manager's burst of changes to end.
constexpr int kPauseMs = 300;

}  // namespace

FolderWatch::FolderWatch(QObject* parent) : QObject(parent) {
    m_pause.setSingleShot(true);
    m_pause.setInterval(kPauseMs);
    connect(&m_watcher, &QFileSystemWatcher::directoryChanged, &m_pause,
            qOverload<>(&QTimer::start));
    connect(&m_pause, &QTimer::timeout, this, &FolderWatch::changed);
}

void FolderWatch::watch(const QStringList& folders) {
    // Stopping first also cancels a pause begun by the old folders and sets m_watchesAll back to
    // true.
    stop();
    QStringList watched;
    for (const QString& folder : folders) {
        if (watched.contains(folder) || !QFileInfo(folder).isDir()) continue;
        // A 257th distinct folder clears the flag; duplicates and non-folders are passed over
        // before they count.
        if (watched.size() == maxFolders) {
            m_watchesAll = false;
            break;
        }
        watched << folder;
    }
    if (!watched.isEmpty()) m_watcher.addPaths(watched);
}

void FolderWatch::stop() {
    m_pause.stop();
    m_watchesAll = true;
    const QStringList folders = m_watcher.directories();
    if (!folders.isEmpty()) m_watcher.removePaths(folders);
}
