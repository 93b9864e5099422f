/*
 * Checks how a stub's comment becomes bytes: fields in braces are filled from a file's values, the
 * text is written in code page 932, and a line end follows. The first two tests expand a
 * CommentTemplate directly with values made by hand. The last goes through stubContent, which
 * settles whether the comment is expanded per file at all, and compares the bytes, the size and
 * the need for a hash.
 */
#include "naming/CommentFields.h"
#include "naming/NameComposition.h"
#include "naming/StubContent.h"

#include <gtest/gtest.h>

#include <ostream>

// Stands outside the unnamed namespace because GoogleTest finds it through the argument's type,
// and QByteArray lives in the global one.
void PrintTo(const QByteArray& bytes, std::ostream* os) {
    *os << '"' << bytes.toStdString() << '"';
}

namespace {

using namespace Qt::Literals::StringLiterals;

FieldValues sample() {
    FieldValues values;
    values.name = u"IMG_0001.JPG"_s;
    values.path = u"DCIM/100CANON/IMG_0001.JPG"_s;
    values.media = u"DISC_0042"_s;
    values.size = 1234567;
    values.modified = {QDate(2002, 5, 20), QTime(9, 5, 3)};
    values.sha256 = QByteArray(64, 'a');
    return values;
}

TEST(CommentFields, EveryFieldTakesItsValueAndBracesCanBeWritten) {
    struct Case {
        const char16_t* comment;
        const char* bytes;
        bool unknown;
    };
    // In "{{{名前}}}" the first two braces write one "{" and the third opens the field; of the
    // closing three, one ends the field and two write "}". Expected bytes are code page 932, where
    // 名前 is 96 BC 91 4F.
    const Case cases[] = {
        {u"{名前}", "IMG_0001.JPG", false},
        {u"{パス}\t{サイズ}\t{日時}", "DCIM/100CANON/IMG_0001.JPG\t1234567\t2002-05-20 09:05:03",
         false},
        {u"[{媒体名}]", "[DISC_0042]", false},
        {u"{SHA-256}", "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", false},
        {u"{{名前}}", "{\x96\xBC\x91\x4F}", false},
        {u"{{{名前}}}", "{IMG_0001.JPG}", false},
        // The comment's own text keeps the "?" of what code page 932 lacks.
        {u"\U0001F600{名前}", "?IMG_0001.JPG", false},
        // Braces that enclose no field stay as typed.
        {u"a}b{c", "a}b{c", false},
        {u"{名前", "{\x96\xBC\x91\x4F", false},
        {u"{sha-256}{名前}", "{sha-256}IMG_0001.JPG", true},
        {u"{}", "{}", true},
        {u"{{", "{", false},
    };
    for (const Case& c : cases) {
        const QString comment = QString::fromUtf16(c.comment);
        SCOPED_TRACE(comment.toStdString());
        const CommentTemplate fields(comment);
        EXPECT_EQ(fields.expand(sample()), QByteArray(c.bytes) + "\r\n");
        EXPECT_EQ(fields.hasUnknownField(), c.unknown);
    }
    // The doubled braces make SHA-256 plain text, so that field must not count as used.
    const CommentTemplate pathOnly(u"{パス} {{SHA-256}}");
    EXPECT_TRUE(pathOnly.uses(CommentField::Path));
    EXPECT_FALSE(pathOnly.uses(CommentField::Sha256));
}

TEST(CommentFields, ValuesArePercentEncodedWhereTheCodePageLacksACharacter) {
    FieldValues values = sample();
    // The emoji becomes its UTF-8 bytes F0 9F 98 80, percent-encoded, and a plain "%" becomes %25,
    // so that decoding gives the value back.
    values.path = u"写真/smile\U0001F600 100%.jpg"_s;
    values.media = u"é"_s;
    EXPECT_EQ(
        CommentTemplate(u"写真 {パス} {媒体名}").expand(values),
        QByteArray("\x8E\xCA\x90\x5E \x8E\xCA\x90\x5E/smile%F0%9F%98%80 100%25.jpg %C3%A9\r\n"));
}

// Off, the comment is the stub whatever it holds; on, each file its own, of a length known
// before its hash is read.
TEST(StubContent, FieldsOffGiveTheCommentAloneAndOnEachFileItsOwnBytes) {
    ListedFile file;
    file.name = u"a.doc"_s;
    file.text = u"a.doc"_s;
    file.folder = u"sub/"_s;
    file.details = FileDetails{{QDate(2010, 1, 2), QTime(23, 5, 0)}, 42, true};

    const QString comment = u"控え {パス} {SHA-256}"_s;
    const StubContent off = stubContent(comment, u"CD"_s, false);
    EXPECT_FALSE(off.perFile());
    EXPECT_EQ(off.bytesOf(file), DummyContent(comment));
    EXPECT_EQ(off.sizeOf(file), DummyContent(comment).size());

    const StubContent on = stubContent(comment, u"CD"_s, true);
    EXPECT_TRUE(on.perFile());
    EXPECT_TRUE(on.needsHash());
    const QByteArray hash(64, 'f');
    const QByteArray bytes = on.bytesOf(file, hash);
    EXPECT_EQ(bytes, QByteArray("\x8D\x54\x82\xA6 sub/a.doc ") + hash + "\r\n");
    // Asked without the hash, the size still includes its 64 digits: 4 + 1 + 9 + 1 + 64 + 2 = 81
    // bytes.
    EXPECT_EQ(on.sizeOf(file), bytes.size());
    EXPECT_FALSE(stubContent(u"{日時}"_s, {}, true).needsHash());
}

}  // namespace
