#pragma once

#include "journal/JournalRun.h"

#include <QDialog>
#include <QList>
#include <QStringList>

class QLabel;
class QPushButton;
class QTreeWidget;

// The runs that the journals tell, newest first: time, mode, folders, count and whether a
// run is undone, and below them the files of the one run chosen. Modeless; any runs that can
// still be undone can be chosen and undone.
class HistoryWindow : public QDialog {
    Q_OBJECT

public:
    explicit HistoryWindow(QWidget* parent = nullptr);

    // A run's files are shown up to this many, the pane saying so: a run over a whole disc
    // journals a million of them.
    static constexpr qsizetype kShownFiles = 1000;

    void showRuns(const QList<JournalRun>& runs);
    // The files of the run last asked for by runChosen: its first kShownFiles steps at most.
    void showFiles(const JournalRun& run);

    // Undo is refused while a run or an undo is in progress.
    void setUndoAllowed(bool allowed);

    QTreeWidget* list() const { return m_list; }
    QPushButton* undoButton() const { return m_undo; }
    QTreeWidget* files() const { return m_files; }

signals:
    // The chosen runs that can be undone, newest first.
    void undoRequested(const QStringList& ids);
    // One run is chosen alone: its files are wanted.
    void runChosen(const QString& id);

private:
    QStringList chosenUndoable() const;
    void updateButton();
    void updateFiles();

    QTreeWidget* m_list;
    QLabel* m_filesCaption;
    QTreeWidget* m_files;
    QPushButton* m_undo;
    bool m_undoAllowed = true;
};
