#pragma once

#include <QFileSystemWatcher>
#include <QObject>
#include <QStringList>
#include <QTimer>

// Watches folders for entries that come, go, are renamed or change their attributes, and says
// so once a burst of changes has paused, so that a copy of many files is read again once.
// Each folder costs the system a watch, of which a user has only so many: at most maxFolders
// are watched, the first ones given.
class FolderWatch : public QObject {
    Q_OBJECT

public:
    static constexpr qsizetype maxFolders = 256;

    explicit FolderWatch(QObject* parent = nullptr);

    // Watches these folders, in place of those before; those that are no folder are left out.
    void watch(const QStringList& folders);
    void stop();
    // Whether every folder given was watched.
    bool watchesAll() const { return m_watchesAll; }

signals:
    void changed();

private:
    QFileSystemWatcher m_watcher;
    QTimer m_pause;
    bool m_watchesAll = true;
};
