#pragma once

#include "journal/JournalRun.h"

#include <QDialog>
#include <QList>
#include <QStringList>

class QPushButton;
class QTreeWidget;

// The runs that the journals tell, newest first: time, mode, folders, count and whether a
// run is undone. Modeless; any runs that can still be undone can be chosen and undone.
class HistoryWindow : public QDialog {
    Q_OBJECT

public:
    explicit HistoryWindow(QWidget* parent = nullptr);

    void showRuns(const QList<JournalRun>& runs);

    // Undo is refused while a run or an undo is in progress.
    void setUndoAllowed(bool allowed);

    QTreeWidget* list() const { return m_list; }
    QPushButton* undoButton() const { return m_undo; }

signals:
    // The chosen runs that can be undone, newest first.
    void undoRequested(const QStringList& ids);

private:
    QStringList chosenUndoable() const;
    void updateButton();

    QTreeWidget* m_list;
    QPushButton* m_undo;
    bool m_undoAllowed = true;
};
