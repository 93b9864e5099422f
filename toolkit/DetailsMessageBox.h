#pragma once

#include "platform/MessageBox.h"

#include <QDialog>

#include <functional>

class QLabel;
class QPlainTextEdit;
class QPushButton;

// The message box of a message with details: at most about 600 px wide and never taller than
// its screen, its listed names shortened in their middle so that names differing at their end
// stay apart, and a 詳細 part that holds every name, to select, copy and save as a text file.
class DetailsMessageBox : public QDialog {
    Q_OBJECT

public:
    // Asks where to save the details; an empty path saves nothing.
    using SavePathChooser = std::function<QString(QWidget* parent)>;

    static constexpr int kWidestBox = 600;

    explicit DetailsMessageBox(const MessageRequest& request, SavePathChooser choosePath = {},
                               QWidget* parent = nullptr);

    // Writes the details to path as UTF-8. A file already there is replaced only once the
    // whole text is written, and kept as it was when that fails.
    bool saveDetails(const QString& path, QString* error) const;

private:
    void showDetails(bool shown);
    void save();
    // Keeps the box inside the available height of its screen, the details taking what is left.
    void fitToScreen();

    QString m_title;
    QString m_details;
    SavePathChooser m_choosePath;
    QLabel* m_text;
    QPlainTextEdit* m_detailsView;
    QPushButton* m_detailsButton;
    QPushButton* m_saveButton;
    QPushButton* m_okButton;
};
