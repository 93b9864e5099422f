#include "settings/WindowSettings.h"

#include "settings/ProfileFile.h"

#include <QDir>
#include <QFileInfo>

#include <array>
#include <exception>
#include <optional>

namespace {

using Text = SettingsControls::Text;

const QString textSection = QStringLiteral("TextSection");
const QString valueSection = QStringLiteral("ValueSection");

struct TextKey {
    Text field;
    QStringView key;
};

constexpr std::array<TextKey, 7> textKeys{{
    {Text::txtPass, u"Path1"},
    {Text::txtPass2, u"Path2"},
    {Text::Text4, u"Head"},
    {Text::Text2, u"Second"},
    {Text::Text3, u"Kakutyousi"},
    {Text::Text5, u"Kugiri"},
    {Text::Text1, u"Comment"},
}};

constexpr int checkBoxCount = 7;

// Option1 to Option7 hold Check1 to Check7; Option8 and Option9 the two mode buttons.
QString optionKey(int number) {
    return QStringLiteral("Option") + QString::number(number);
}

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

bool equalsIgnoringAsciiCase(QStringView text, QLatin1StringView lower) {
    if (text.size() != lower.size()) return false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if ((c >= u'A' && c <= u'Z' ? c + (u'a' - u'A') : c) != char16_t(lower[i].unicode()))
            return false;
    }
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
    if (equalsIgnoringAsciiCase(text, QLatin1StringView("true"))) return true;
    if (equalsIgnoringAsciiCase(text, QLatin1StringView("false"))) return false;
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

void saveWindowSettings(const SettingsControls& controls, const QString& iniPath) {
    // The sixteen keys are applied in order to one copy of the file and written with a single
    // replace. The bytes are those that sixteen WriteIniValue calls in the same order would
    // leave (each applies the same change to the file it reads), but the file is read and
    // synced once instead of sixteen times, and a crash or a full disk leaves either the old
    // settings or all of the new ones, never a mixture.
    try {
        std::optional<ProfileFile> file = ProfileFile::load(iniPath);
        if (!file) return;
        for (const TextKey& text : textKeys)
            file->setValue(textSection, text.key, controls.text(text.field));
        for (int box = 1; box <= checkBoxCount; ++box)
            file->setValue(valueSection, optionKey(box), QString::number(controls.checkState(box)));
        for (int button = 1; button <= 2; ++button)
            file->setValue(
                valueSection, optionKey(checkBoxCount + button),
                controls.optionSelected(button) ? QStringLiteral("True") : QStringLiteral("False"));
        const QString folder = QFileInfo(iniPath).absolutePath();
        if (!QFileInfo::exists(folder)) QDir().mkpath(folder);
        file->save(iniPath);
    } catch (const std::exception&) {
    }
}

void loadWindowSettings(SettingsControls& controls, const QString& iniPath) {
    // Read once; a file that cannot be read gives every key as missing.
    std::optional<ProfileFile> loaded;
    runStep([&] { loaded = ProfileFile::load(iniPath); });
    const ProfileFile file = loaded.value_or(ProfileFile());

    for (const TextKey& text : textKeys)
        runStep([&] { controls.setText(text.field, file.value(textSection, text.key)); });

    // Read early, assigned last: the mode buttons' handlers must not see them yet.
    std::array<int, checkBoxCount> checkStates{};
    for (int box = 1; box <= checkBoxCount; ++box)
        runStep([&] {
            if (const auto state = toCheckValue(file.value(valueSection, optionKey(box))))
                checkStates[box - 1] = *state;
        });

    for (int button = 1; button <= 2; ++button)
        runStep([&] {
            const QString key = optionKey(checkBoxCount + button);
            if (const auto selected = toModeValue(file.value(valueSection, key)))
                controls.setOptionSelected(button, *selected);
        });

    // A state other than 0, 1 or 2 is refused and the box keeps its state.
    for (int box = 1; box <= checkBoxCount; ++box)
        runStep([&] { controls.setCheckState(box, checkStates[box - 1]); });
}
