/*
 * Shows a request modally and maps the button pressed to an answer. Requests with details and just
 * an OK button go to DetailsMessageBox, the others to a QMessageBox built here.
 */
#include "toolkit/QtMessageBox.h"

#include "toolkit/DetailsMessageBox.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <QPushButton>

MessageAnswer QtMessageBox::show(const MessageRequest& request) {
    if (!request.details.isEmpty() && request.buttons == MessageButtons::Ok) {
        DetailsMessageBox box(request);
        box.exec();
        // The result of exec() is not needed: closing the box by Escape also counts as OK.
        return MessageAnswer::Ok;
    }
    QMessageBox box;
    box.setWindowTitle(request.title.value_or(QCoreApplication::applicationName()));
    box.setText(request.text);
    switch (request.icon) {
        case MessageIcon::None:
            box.setIcon(QMessageBox::NoIcon);
            break;
        case MessageIcon::Information:
            box.setIcon(QMessageBox::Information);
            break;
        case MessageIcon::Warning:
            box.setIcon(QMessageBox::Warning);
            break;
        case MessageIcon::Question:
            box.setIcon(QMessageBox::Question);
            break;
    }
    if (request.buttons == MessageButtons::YesNo) {
        QPushButton* yes = box.addButton(QStringLiteral("はい"), QMessageBox::YesRole);
        // Makes Escape and the close button answer No, while Enter starts on Yes.
        box.setEscapeButton(box.addButton(QStringLiteral("いいえ"), QMessageBox::NoRole));
        box.setDefaultButton(yes);
        box.exec();
        return box.clickedButton() == static_cast<QAbstractButton*>(yes) ? MessageAnswer::Yes
                                                                         : MessageAnswer::No;
    }
    QPushButton* ok = box.addButton(QMessageBox::Ok);
    box.setDefaultButton(ok);
    if (request.buttons == MessageButtons::OkCancel) {
        box.setEscapeButton(box.addButton(QMessageBox::Cancel));
    } else {
        // With OK as the escape button, closing the box gives Ok and not Cancel.
        box.setEscapeButton(ok);
    }
    box.exec();
    // Buttons are compared by pointer; whatever is not OK counts as Cancel.
    return box.clickedButton() == static_cast<QAbstractButton*>(ok) ? MessageAnswer::Ok
                                                                    : MessageAnswer::Cancel;
}
