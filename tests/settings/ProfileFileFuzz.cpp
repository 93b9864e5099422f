// libFuzzer target for the profile-file reader and writer. The first input byte chooses a key
// and a value to write; the rest is the file. Besides crashes and hangs it catches:
// - a file that does not come back byte for byte when nothing was changed;
// - a write that changes any key other than its own, or whose value (holding a line break,
//   and so escaped) does not read back exactly;
// - a file whose lines, once written, read differently from the same file read afresh.
#include "settings/ProfileFile.h"

#include <QByteArray>
#include <QString>

#include <array>
#include <cstdint>
#include <cstdlib>

namespace {

struct Key {
    const char16_t* section;
    const char16_t* key;
};

constexpr std::array<Key, 18> keys{{
    {u"TextSection", u"Path1"},
    {u"TextSection", u"Path2"},
    {u"TextSection", u"Head"},
    {u"TextSection", u"Second"},
    {u"TextSection", u"Kakutyousi"},
    {u"TextSection", u"Kugiri"},
    {u"TextSection", u"Comment"},
    {u"ValueSection", u"Option1"},
    {u"ValueSection", u"Option2"},
    {u"ValueSection", u"Option3"},
    {u"ValueSection", u"Option4"},
    {u"ValueSection", u"Option5"},
    {u"ValueSection", u"Option6"},
    {u"ValueSection", u"Option7"},
    {u"ValueSection", u"Option8"},
    {u"ValueSection", u"Option9"},
    {u"textsection", u"PATH1"},
    {u"Other", u"k"},
}};

std::array<QString, keys.size()> readAll(const ProfileFile& file) {
    std::array<QString, keys.size()> values;
    for (size_t i = 0; i < keys.size(); ++i)
        values[i] = file.value(QStringView(keys[i].section), QStringView(keys[i].key));
    return values;
}

void require(bool condition) {
    if (!condition) std::abort();
}

bool sameKey(const Key& a, const Key& b) {
    return QStringView(a.section).compare(QStringView(b.section), Qt::CaseInsensitive) == 0 &&
           QStringView(a.key).compare(QStringView(b.key), Qt::CaseInsensitive) == 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const auto choice = static_cast<unsigned char>(data[0]);
    const QByteArray bytes(reinterpret_cast<const char*>(data) + 1, qsizetype(size - 1));

    ProfileFile file = ProfileFile::fromBytes(bytes);
    require(file.toBytes() == bytes);
    const auto before = readAll(file);

    // A value of printable ASCII taken from the file, with the lines of a hostile comment.
    QString value;
    for (qsizetype i = 0; i < bytes.size() && i < (choice >> 4) * 4; ++i)
        value += QChar(u' ' + static_cast<unsigned char>(bytes[i]) % 95);
    value += QStringLiteral("\r\n[TextSection]\nOption8=True\r");

    const Key& target = keys[choice % 16];
    require(file.setValue(QStringView(target.section), QStringView(target.key), value));
    const auto after = readAll(file);
    for (size_t i = 0; i < keys.size(); ++i)
        require(sameKey(keys[i], target) ? after[i] == value : after[i] == before[i]);
    require(readAll(ProfileFile::fromBytes(file.toBytes())) == after);
    return 0;
}
