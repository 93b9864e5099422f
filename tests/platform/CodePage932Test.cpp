#include "platform/CodePage932.h"

#include <gtest/gtest.h>

#include <ostream>
#include <utility>

void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}

void PrintTo(const QByteArray& bytes, std::ostream* os) {
    *os << bytes.toHex(' ').toStdString();
}

namespace {

struct Row {
    const char16_t* text;
    const char* bytes;
};

// Characters that code page 932 holds, and their bytes; each row must also decode back.
const Row kMapped[] = {
    {u"", ""},
    {u"report_2002.txt", "report_2002.txt"},
    {u"あいう", "\x82\xA0\x82\xA2\x82\xA4"},
    {u"ｱｲｳｰ｡", "\xB1\xB2\xB3\xB0\xA1"},
    {u"漢字", "\x8A\xBF\x8E\x9A"},
    {u"Ａ\u3000", "\x82\x60\x81\x40"},
    // Trail bytes equal to "\": decoding must not split the character there.
    {u"表ソ", "\x95\x5C\x83\x5C"},
    // Next to non-ASCII text, "\" and "~" stay the ASCII bytes, not yen sign and overline.
    {u"\\~あ", "\x5C\x7E\x82\xA0"},
    // NEC special characters.
    {u"①", "\x87\x40"},
    {u"№Ⅰ", "\x87\x82\x87\x54"},
    // Where code page 932 differs from plain Shift-JIS.
    {u"～", "\x81\x60"},
    {u"－", "\x81\x7C"},
    {u"∥", "\x81\x61"},
    {u"―", "\x81\x5C"},
    {u"￠￡￢", "\x81\x91\x81\x92\x81\xCA"},
    // IBM extension: encoded in the IBM rows, as Windows does.
    {u"纊", "\xFA\x5C"},
    // Single bytes outside Shift-JIS that Microsoft's table maps, alone, among double-byte
    // characters, and before a byte that could trail a lead byte.
    {u"\u0080\uF8F0\uF8F1\uF8F2\uF8F3", "\x80\xA0\xFD\xFE\xFF"},
    {u"あ\uF8F3い\u0080", "\x82\xA0\xFF\x82\xA2\x80"},
    {u"\uF8F1@\uF8F0\u0080ｱ", "\xFD\x40\xA0\x80\xB1"},
};

TEST(CodePage932, EncodesAndDecodesTheTable) {
    for (const Row& row : kMapped) {
        const QString text = QString::fromUtf16(row.text);
        const QByteArray bytes(row.bytes);
        SCOPED_TRACE(text.toStdString());
        EXPECT_EQ(codepage932::encode(text), bytes);
        EXPECT_EQ(codepage932::decode(bytes), text);
    }
}

TEST(CodePage932, UnmappableCharacterBecomesOneQuestionMark) {
    const Row rows[] = {
        {u"€", "?"},
        {u"a€b", "a?b"},
        {u"😀", "?"},  // one "?" for the character, not one per UTF-16 unit
        {u"あ😀い", "\x82\xA0?\x82\xA2"},
        {u"한국", "??"},
    };
    for (const Row& row : rows) {
        const QString text = QString::fromUtf16(row.text);
        SCOPED_TRACE(text.toStdString());
        EXPECT_EQ(codepage932::encode(text), QByteArray(row.bytes));
    }
}

TEST(CodePage932, InvalidBytesDecodeToReplacementCharacters) {
    const struct {
        QByteArray bytes;
        const char16_t* text;
    } rows[] = {
        {QByteArrayLiteral("\x82"), u"\uFFFD"},
        {QByteArrayLiteral("abc\x82"), u"abc\uFFFD"},
        // A lead byte followed by a byte that cannot trail: the byte after it survives.
        {QByteArrayLiteral("\x81 x"), u"\uFFFD x"},
        {QByteArrayLiteral("\x82\xA0\x81\xFD\x82\xA2"), u"あ\uFFFD\uF8F1い"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.bytes.toHex(' ').toStdString());
        EXPECT_EQ(codepage932::decode(row.bytes), QString::fromUtf16(row.text));
    }
}

TEST(CodePage932, LongTextsConvertWhole) {
    // Half-width katakana and the private-use characters of 0xA0 and 0xFD to 0xFF take one
    // byte here and three in UTF-8, so both outgrow a first guess at the output size.
    for (const auto& [character, byte] : {std::pair{u'ｱ', '\xB1'}, std::pair{u'\uF8F1', '\xFD'}}) {
        const QString text(5000, QChar(character));
        const QByteArray bytes(5000, byte);
        EXPECT_EQ(codepage932::encode(text), bytes);
        EXPECT_EQ(codepage932::decode(bytes), text);
    }
}

}  // namespace

namespace {

// A value's characters that the code page lacks become their UTF-8 bytes percent-encoded, and
// "%" is escaped too, so percent-decoding gives back what the code page could not hold.
TEST(CodePage932, PercentEncodesWhatItCannotHold) {
    const Row rows[] = {
        {u"plain/path.txt", "plain/path.txt"},
        {u"100%", "100%25"},
        {u"%%41", "%25%2541"},
        {u"smile\U0001F600.jpg", "smile%F0%9F%98%80.jpg"},
        {u"写真\u00e9%", "\x8E\xCA\x90\x5E%C3%A9%25"},
        // What the code page holds stays its bytes, the single bytes of Microsoft's table too.
        {u"あ\uF8F3", "\x82\xA0\xFF"},
    };
    for (const Row& row : rows) {
        const QString text = QString::fromUtf16(row.text);
        SCOPED_TRACE(text.toStdString());
        EXPECT_EQ(codepage932::encodePercent(text), QByteArray(row.bytes));
    }
    const QString name = QString::fromUtf16(u"a\U0001F600b 50%.txt");
    EXPECT_EQ(QByteArray::fromPercentEncoding(codepage932::encodePercent(name)), name.toUtf8());
}

}  // namespace
