#pragma once

#include <QList>
#include <QString>

#include <optional>

// The toolkit's modal message box, as the program uses it.
enum class MessageButtons { Ok, OkCancel, YesNo };  // YesNo: はい, the default, and いいえ
enum class MessageIcon { None, Information, Warning, Question };
enum class MessageAnswer { Ok, Cancel, Yes, No };

// A file that a message names, and why.
struct ListedName {
    QString name;
    QString reason;
};

struct MessageRequest {
    QString text;
    MessageButtons buttons = MessageButtons::Ok;
    MessageIcon icon = MessageIcon::None;
    std::optional<QString> title;  // without one the box shows the application's title

    // A message about many files. Where it lists names, text is lead, then one line
    // "name：reason" for each listed name, then trailer, so that a window can shorten the
    // names to fit without touching the rest. details holds every name, for the box's 詳細
    // part, to read, copy and save; a message without details has none.
    QString lead{};
    QList<ListedName> listed{};
    QString trailer{};
    QString details{};
};

class MessageBox {
public:
    virtual ~MessageBox() = default;
    // Blocks the caller until answered; other windows keep handling events meanwhile.
    // Closing a box that has a Cancel button answers Cancel; one with いいえ answers No.
    virtual MessageAnswer show(const MessageRequest& request) = 0;
};
