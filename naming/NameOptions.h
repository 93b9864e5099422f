#pragma once

#include "form/FormValues.h"

#include <QString>

enum class NameMode { Dummy, Rename, None };

// A run of the mode as messages and the history name it: "ダミー作成" or "リネーム".
QString modeWords(NameMode mode);

// The naming settings, derived afresh from the window's values whenever they are used.
struct NameOptions {
    NameMode Mode = NameMode::Dummy;
    bool AddHead = false;
    QString HeadText;
    bool AddDate = false;
    bool AddSize = false;
    bool AddMedia = false;
    QString MediaText;
    QString Separator;
    bool AddExtension = false;
    bool SpecifyExtension = false;
    QString ExtensionText;
    bool KeepExtension = false;  // a dummy's base name is the source's whole name

    friend bool operator==(const NameOptions&, const NameOptions&) = default;
};

// Dummy when Option1 is selected, else Rename when Option2 is, else None. Of a settings file
// that selects both, the later key wins: Rename.
NameMode selectedMode(const FormValues& values);

// The options of values for mode: a check box adds its part only when it is checked (1), and
// the separator is always used. Check7 only unlocks the separator's box and is no option.
NameOptions nameOptions(const FormValues& values, NameMode mode);
