#include "settings/WindowSettings.h"

#include "settings/AsciiCase.h"
#include "settings/ProfileFile.h"

#include <exception>
#include <optional>

namespace {

// The digits of an optionally signed number, and whether it is negative.
QStringView withoutSign(QStringView text, bool* negative) {
    *negative = text.startsWith(u'-');
    return text.startsWith(u'-') || text.startsWith(u'+') ? text.sliced(1) : text;
}

bool isDigits(QStringView text) {
    if (text.isEmpty()) return false;
    for (QChar c : text)
        if (c < u'0' || c > u'9') return false;
    return true;
}

// An optionally signed decimal integer in the range of a 16-bit signed integer.
std::optional<int> toCheckValue(QStringView text) {
    bool negative = false;
    const QStringView digits = withoutSign(text, &negative);
    if (!isDigits(digits)) return std::nullopt;
    int value = 0;
    for (QChar c : digits) {
        value = value * 10 + (c.unicode() - u'0');
        if (value > 32768) return std::nullopt;
    }
    if (negative) value = -value;
    if (value > 32767) return std::nullopt;
    return value;
}

// "True" or "False" in any letter case, or a number: zero is false, any other number true.
// Only zero or not matters, so a number of any length converts.
std::optional<bool> toModeValue(QStringView text) {
    if (equalsIgnoringAsciiCase(text, u"true")) return true;
    if (equalsIgnoringAsciiCase(text, u"false")) return false;
    bool negative = false;
    const QStringView digits = withoutSign(text, &negative);
    if (!isDigits(digits)) return std::nullopt;
    for (QChar c : digits)
        if (c != u'0') return true;
    return false;
}

// Each loading step stands alone: whatever goes wrong inside one abandons that step only.
template <typename Step>
void runStep(Step step) {
    try {
        step();
    } catch (const std::exception&) {
    }
}

}  // namespace

bool saveWindowSettings(const FormValues& values, const QString& iniPath) {
    // The sixteen keys are applied in order to one copy of the file and written with a single
    // replace. The bytes are those that sixteen WriteIniValue calls in the same order would
    // leave (each applies the same change to the file it reads), but the file is read and
    // synced once instead of sixteen times, and a crash or a full disk leaves either the old
    // settings or all of the new ones, never a mixture. A save that changes no byte writes
    // nothing: each run ends with one, and a replace waits for the disk.
    using namespace formkeys;
    try {
        std::optional<ProfileFile> file = ProfileFile::load(iniPath);
        if (!file) return false;
        const QByteArray before = file->toBytes();
        for (const TextKey& text : kTexts)
            file->setValue(kTextSection, text.key, values.*text.value);
        for (const CheckKey& check : kChecks)
            file->setValue(kValueSection, check.key, QString::number(values.*check.value));
        for (const ModeKey& mode : kModes)
            file->setValue(kValueSection, mode.key,
                           values.*mode.value ? QStringLiteral("True") : QStringLiteral("False"));
        // An option stays out of a file that never had it while it is off: files of earlier
        // versions save as they did.
        for (const OptionKey& option : kOptions) {
            const bool on = values.options.*option.value;
            if (on || !file->value(kOptionSection, option.key).isEmpty())
                file->setValue(kOptionSection, option.key,
                               on ? QStringLiteral("True") : QStringLiteral("False"));
        }
        const QString excluded = values.options.excludedFolders.join(u'/');
        if (values.options.excludedFolders != defaultExcludedFolders() ||
            !file->value(kOptionSection, kExcludedFoldersKey).isEmpty())
            file->setValue(kOptionSection, kExcludedFoldersKey, excluded);
        return file->saveChanged(iniPath, before);
    } catch (const std::exception&) {
        return false;
    }
}

FormValues loadWindowSettings(const QString& iniPath, const FormValues& current) {
    using namespace formkeys;
    // Read once; a file that cannot be read gives every key as missing.
    std::optional<ProfileFile> loaded;
    runStep([&] { loaded = ProfileFile::load(iniPath); });
    const ProfileFile file = loaded.value_or(ProfileFile());

    FormValues values;
    for (const TextKey& text : kTexts)
        runStep([&] { values.*text.value = file.value(kTextSection, text.key); });
    for (const CheckKey& check : kChecks)
        runStep([&] {
            if (const auto state = toCheckValue(file.value(kValueSection, check.key)))
                values.*check.value = *state;
        });

    // A missing mode key leaves its button as it is when its turn comes: Option1 as it was,
    // Option2 as selecting Option1 left it (selecting one button deselects the other).
    std::optional<bool> dummy, rename;
    runStep([&] { dummy = toModeValue(file.value(kValueSection, kModes[0].key)); });
    runStep([&] { rename = toModeValue(file.value(kValueSection, kModes[1].key)); });
    values.dummyMode = dummy.value_or(current.dummyMode);
    values.renameMode = rename.value_or(!values.dummyMode && current.renameMode);
    for (const OptionKey& option : kOptions)
        runStep([&] {
            values.options.*option.value =
                toModeValue(file.value(kOptionSection, option.key)).value_or(false);
        });
    runStep([&] {
        const QString excluded = file.value(kOptionSection, kExcludedFoldersKey);
        if (!excluded.isEmpty())
            values.options.excludedFolders = excluded.split(u'/', Qt::SkipEmptyParts);
    });
    return values;
}
