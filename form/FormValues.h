#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

#include <array>

// Folder names (glob patterns) that a walk of a whole medium leaves out unless the settings
// file names others: the system's own folders of Windows and Linux volumes.
inline QStringList defaultExcludedFolders() {
    return {QStringLiteral("System Volume Information"), QStringLiteral("$RECYCLE.BIN"),
            QStringLiteral("RECYCLER"), QStringLiteral("lost+found")};
}

// The options beyond the window's own controls, in its オプション menu: each off by default,
// so that a run is as the window alone makes it until the user turns one on.
struct FormOptions {
    bool includeSubfolders = false;  // サブフォルダも含める: the whole tree of the source
    bool keepExtension = false;  // 元の拡張子を残す: a dummy's base name is the whole name
    bool mediaFromLabel = false;  // 媒体名にボリューム名を使う: the source's volume label
    bool commentFields = false;  // コメントに差し込み項目を使う: each stub's own values
    QStringList excludedFolders = defaultExcludedFolders();  // left out of a walk

    friend bool operator==(const FormOptions&, const FormOptions&) = default;
};

// The main window's values as plain data: its seven texts, its seven check boxes and its two
// mode buttons, and the options of its menu. The window gives and takes them whole, the
// settings file stores them and the batch run derives its naming options from them.
struct FormValues {
    QString sourceFolder;       // txtPass
    QString destinationFolder;  // txtPass2
    QString head;               // Text4
    QString media;              // Text2
    QString extension;          // Text3
    QString separator;          // Text5
    QString comment;            // Text1, with CR LF line breaks

    // 0 unchecked, 1 checked, 2 grayed. Values read from a file may lie outside that range;
    // the window refuses them and keeps the box as it is.
    int addHead = 0;           // Check1
    int addMedia = 0;          // Check2
    int addExtension = 0;      // Check3
    int specifyExtension = 0;  // Check4
    int addDate = 0;           // Check5
    int addSize = 0;           // Check6
    int editSeparator = 0;     // Check7, only unlocks the separator's box

    bool dummyMode = false;   // Option1
    bool renameMode = false;  // Option2

    FormOptions options;

    friend bool operator==(const FormValues&, const FormValues&) = default;
};

// Where each value lives in the settings file, in the order the file holds them.
namespace formkeys {

inline constexpr QStringView kTextSection = u"TextSection";
inline constexpr QStringView kValueSection = u"ValueSection";

struct TextKey {
    QStringView key;
    QString FormValues::*value;
};

struct CheckKey {
    QStringView key;
    int FormValues::*value;
};

struct ModeKey {
    QStringView key;
    bool FormValues::*value;
};

inline constexpr std::array<TextKey, 7> kTexts{{
    {u"Path1", &FormValues::sourceFolder},
    {u"Path2", &FormValues::destinationFolder},
    {u"Head", &FormValues::head},
    {u"Second", &FormValues::media},
    {u"Kakutyousi", &FormValues::extension},
    {u"Kugiri", &FormValues::separator},
    {u"Comment", &FormValues::comment},
}};

// The keys Option1 to Option7 are the check boxes, not the option buttons of those names.
inline constexpr std::array<CheckKey, 7> kChecks{{
    {u"Option1", &FormValues::addHead},
    {u"Option2", &FormValues::addMedia},
    {u"Option3", &FormValues::addExtension},
    {u"Option4", &FormValues::specifyExtension},
    {u"Option5", &FormValues::addDate},
    {u"Option6", &FormValues::addSize},
    {u"Option7", &FormValues::editSeparator},
}};

inline constexpr std::array<ModeKey, 2> kModes{{
    {u"Option8", &FormValues::dummyMode},
    {u"Option9", &FormValues::renameMode},
}};

// The menu's options, in a section of their own that files written before them do not have.
inline constexpr QStringView kOptionSection = u"OptionSection";

struct OptionKey {
    QStringView key;
    bool FormOptions::*value;
};

inline constexpr std::array<OptionKey, 4> kOptions{{
    {u"Subfolders", &FormOptions::includeSubfolders},
    {u"KeepExtension", &FormOptions::keepExtension},
    {u"MediaFromLabel", &FormOptions::mediaFromLabel},
    {u"CommentFields", &FormOptions::commentFields},
}};

// The excluded folders' patterns, separated by "/", which no folder name holds.
inline constexpr QStringView kExcludedFoldersKey = u"ExcludedFolders";

}  // namespace formkeys
