/*
 * Keeps a window rectangle as four whole numbers in one section of a profile file. Loading and
 * saving both walk kKeys, whose order fixes what each array slot means: x, y, width, height.
 * Exceptions derived from std::exception become the ordinary failure result, so callers need only
 * check that.
 */
#include "settings/ListWindowGeometry.h"

#include "settings/ProfileFile.h"

#include <array>
#include <exception>

namespace {

constexpr QStringView kSection = u"ListWindowSection";
constexpr std::array<QStringView, 4> kKeys = {u"Left", u"Top", u"Width", u"Height"};

}  // namespace

std::optional<QRect> loadListWindowGeometry(const QString& iniPath) {
    try {
        const std::optional<ProfileFile> file = ProfileFile::load(iniPath);
        if (!file) return std::nullopt;
        std::array<int, 4> numbers{};
        for (std::size_t i = 0; i < kKeys.size(); ++i) {
            bool ok = false;
            // One value that is no whole number, empty text included, rejects the whole rectangle
            // rather than mixing in a zero.
            numbers[i] = file->value(kSection, kKeys[i]).toInt(&ok);
            if (!ok) return std::nullopt;
        }
        if (numbers[2] <= 0 || numbers[3] <= 0) return std::nullopt;
        return QRect(numbers[0], numbers[1], numbers[2], numbers[3]);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

bool saveListWindowGeometry(const QRect& geometry, const QString& iniPath) {
    try {
        std::optional<ProfileFile> file = ProfileFile::load(iniPath);
        if (!file) return false;
        // Taken before the keys are set, as saveChanged needs the old bytes to compare with.
        const QByteArray before = file->toBytes();
        const std::array<int, 4> numbers = {geometry.x(), geometry.y(), geometry.width(),
                                            geometry.height()};
        for (std::size_t i = 0; i < kKeys.size(); ++i)
            file->setValue(kSection, kKeys[i], QString::number(numbers[i]));
        return file->saveChanged(iniPath, before);
    } catch (const std::exception&) {
        return false;
    }
}
