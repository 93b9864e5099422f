#pragma once

#include <QString>

#include <optional>

// The toolkit's modal message box, as the program uses it.
enum class MessageButtons { Ok, OkCancel, YesNo };  // YesNo: はい, the default, and いいえ
enum class MessageIcon { None, Information, Warning, Question };
enum class MessageAnswer { Ok, Cancel, Yes, No };

struct MessageRequest {
    QString text;
    MessageButtons buttons = MessageButtons::Ok;
    MessageIcon icon = MessageIcon::None;
    std::optional<QString> title;  // without one the box shows the application's title
};

class MessageBox {
public:
    virtual ~MessageBox() = default;
    // Blocks the caller until answered; other windows keep handling events meanwhile.
    // Closing a box that has a Cancel button answers Cancel; one with いいえ answers No.
    virtual MessageAnswer show(const MessageRequest& request) = 0;
};
