#pragma once

#include <QString>

enum class NameMode { Dummy, Rename, None };

// The naming settings, filled afresh from the main window whenever they are used.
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
};
