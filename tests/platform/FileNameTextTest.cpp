#include "platform/FileNameText.h"

#include <gtest/gtest.h>

namespace {

using namespace filenametext;

TEST(FileNameText, EveryNameGoesBackToExactlyItsBytes) {
    const QByteArray names[] = {
        "plain.txt",
        "caf\xC3\xA9 \xC2\xA9",           // two-byte characters
        "\xE5\x86\x99\xE7\x9C\x9F.jpg",   // 写真.jpg in UTF-8
        "\x83\x65\x83\x58\x83\x67.doc",   // テスト.doc in code page 932
        "\xFF\xFE\x80",                   // no encoding at all
        "\xC0\xAF",                       // an overlong "/"
        "\xED\xA0\x80",                   // an encoded surrogate
        "\xE5\x86",                       // a cut sequence
        "\xF0\x90\x82\x80 \xED\xB2\x80",  // U+10080, whose low half looks like an escape
        "a\xE5\x86\x99\x83\x65z",         // UTF-8 and code page 932 mixed
    };
    for (const QByteArray& name : names) {
        EXPECT_EQ(toBytes(fromBytes(name)), name) << name.toHex().toStdString();
        QByteArray appended("folder/");
        appendBytes(appended, fromBytes(name));
        EXPECT_EQ(appended, "folder/" + name) << name.toHex().toStdString();
    }
}

TEST(FileNameText, UnicodeNamesReadAsThemselves) {
    EXPECT_EQ(fromBytes("\xE5\x86\x99\xE7\x9C\x9F.jpg"), QStringLiteral("写真.jpg"));
    EXPECT_EQ(fromBytes("\xF0\x90\x82\x80"), QString::fromUcs4(U"\U00010080"));
    EXPECT_EQ(toBytes(QStringLiteral("写真.jpg")), QByteArray("\xE5\x86\x99\xE7\x9C\x9F.jpg"));
}

TEST(FileNameText, PrintableNamesShowTheBytesThatAreNotUtf8) {
    EXPECT_EQ(toPrintable(fromBytes("bad\x81.doc")), QByteArray("bad\\x81.doc"));
    EXPECT_EQ(toPrintable(fromBytes("\xE5\x86\x99\xFF")), QByteArray("\xE5\x86\x99\\xFF"));
    EXPECT_EQ(toPrintable(QStringLiteral("写真")), QByteArray("\xE5\x86\x99\xE7\x9C\x9F"));
}

TEST(FileNameText, NamesComposeFromUtf8ElseCodePage932ElseNothing) {
    const struct {
        QByteArray bytes;
        std::optional<QString> readable;
    } cases[] = {
        {"report.doc", QStringLiteral("report.doc")},
        {"\xE5\x86\x99\xE7\x9C\x9F.jpg", QStringLiteral("写真.jpg")},
        {"\x83\x65\x83\x58\x83\x67.doc", QStringLiteral("テスト.doc")},
        {"\xB1\xB2.txt", QStringLiteral("ｱｲ.txt")},
        {"bad\x81.doc", std::nullopt},  // a lead byte without its trail byte
        {"\x81\x7F", std::nullopt},
        // Bytes that code page 932 maps for text files only.
        {"\x80\xA0\xFDNN.bin", std::nullopt},
        {"\x82\xA0\xFE\xFF", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(readable(fromBytes(c.bytes)), c.readable) << c.bytes.toHex().toStdString();
}

}  // namespace
