/*
 * Turns the form's raw values into a mode and the options that composing a name reads.
 */
#include "naming/NameOptions.h"

QString modeWords(NameMode mode) {
    return mode == NameMode::Rename ? QStringLiteral("リネーム") : QStringLiteral("ダミー作成");
}

NameMode selectedMode(const FormValues& values) {
    if (values.renameMode) return NameMode::Rename;
    return values.dummyMode ? NameMode::Dummy : NameMode::None;
}

NameOptions nameOptions(const FormValues& values, NameMode mode) {
    NameOptions options;
    options.Mode = mode;
    // Only 1 counts as checked; any other value leaves the part out.
    options.AddHead = values.addHead == 1;
    options.HeadText = values.head;
    options.AddDate = values.addDate == 1;
    options.AddSize = values.addSize == 1;
    options.AddMedia = values.addMedia == 1;
    options.MediaText = values.media;
    options.Separator = values.separator;
    options.AddExtension = values.addExtension == 1;
    options.SpecifyExtension = values.specifyExtension == 1;
    options.ExtensionText = values.extension;
    // Forced off for a rename: ComposeName would otherwise take "a.txt" whole as the base and put
    // the added parts behind its extension.
    options.KeepExtension = mode == NameMode::Dummy && values.options.keepExtension;
    return options;
}
