/*
 * Pins down how single values are read from and written to an INI file, byte for byte. Most tests
 * lay down a file, call ReadIniValue or WriteIniValue through the fixture's read and write, and
 * compare the file as a whole, so that a stray change anywhere shows up. A write answers "1" when
 * done and "0" when refused or failed; a read gives an empty string for what it cannot find. Later
 * tests cover failing disks, permissions, ownership, damaged files and the size limit.
 */
#include "platform/CodePage932.h"
#include "settings/IniValue.h"
#include "settings/ProfileFile.h"
#include "tests/settings/WriteFailures.h"
#include "tests/support/TempFolder.h"

#include <QDir>
#include <QRandomGenerator>
#include <QStringEncoder>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <utility>

namespace {

// Expected bytes come from the program's own encoder, so these tests check where text lands in the
// file, not the code page table.
QByteArray sjis(const QString& text) {
    return codepage932::encode(text);
}

// The mask keeps the permission bits with setuid, setgid and sticky, and drops the file type. A
// failed stat gives 0, which equals none of the modes compared below.
mode_t modeOf(const QString& path) {
    struct stat info {};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_mode & 07777 : 0;
}

struct ProfileFixture : ::testing::Test {
    // Must be declared before path, whose initializer uses it.
    TempFolder folder;
    const QString path = folder.filePath(QStringLiteral("Brindle.ini"));

    QString read(const char16_t* section, const char16_t* key) const {
        return ReadIniValue(QString::fromUtf16(section), QString::fromUtf16(key), 50, path);
    }
    QString write(const char16_t* section, const char16_t* key, const QString& value) const {
        return WriteIniValue(QString::fromUtf16(section), QString::fromUtf16(key), value, path);
    }
};

using ProfileFileTest = ProfileFixture;

TEST_F(ProfileFileTest, FirstWritesCreateTheFileInTheOrderOfWriting) {
    EXPECT_EQ(write(u"TextSection", u"Path1", QStringLiteral("C:\\data")), u"1");
    EXPECT_EQ(write(u"ValueSection", u"Option1", QStringLiteral("1")), u"1");
    // Written after [ValueSection] exists, yet it must land at the end of its own section, before
    // that header.
    EXPECT_EQ(write(u"TextSection", u"Head", QStringLiteral("見出し")), u"1");
    // An empty value is written as "Second=" and does not remove or skip the key.
    EXPECT_EQ(write(u"TextSection", u"Second", QString()), u"1");

    EXPECT_EQ(folder.read(QStringLiteral("Brindle.ini")),
              "[TextSection]\r\nPath1=C:\\data\r\nHead=" + sjis(QStringLiteral("見出し")) +
                  "\r\nSecond=\r\n[ValueSection]\r\nOption1=1\r\n");
    // No temporary file may remain beside the written one.
    EXPECT_EQ(folder.entries(), QStringList{QStringLiteral("Brindle.ini")});
}

TEST_F(ProfileFileTest, AWriteChangesOnlyItsOwnLine) {
    // Text before any section, comment and blank lines, LF-only lines, lower-case names, odd
    // spacing, a byte that is no code page 932, a line without "=", no final line end.
    const QByteArray before =
        "; written by hand\r\nPath1=outside\r\n\r\n[textsection]\n  path1 =  old value  \r\n"
        "Head\r\nbad=\x81\r\n\r\n\r\n[Other]\r\nk=v\r\n[ValueSection]\r\nOption1=0";
    folder.addFile(QStringLiteral("Brindle.ini"), before);

    // Section and key match in any case, and the Path1 above the first section is not taken for
    // this one. The line keeps its text up to "=" and its line end; the blanks around the old
    // value go with it.
    EXPECT_EQ(write(u"TextSection", u"Path1", QStringLiteral("新しい")), u"1");
    // The line "Head" has no "=" and so is no key. A new line is added after the section's last
    // line that is not blank, here after "bad=", so the blank lines stay in front of [Other].
    EXPECT_EQ(write(u"TextSection", u"Head", QStringLiteral("h")), u"1");
    // The file's last line has no end, so it must get one before Option2 is added; otherwise both
    // would run together as one line.
    EXPECT_EQ(write(u"ValueSection", u"Option2", QStringLiteral("1")), u"1");
    EXPECT_EQ(write(u"VALUESECTION", u"OPTION1", QStringLiteral("2")), u"1");

    EXPECT_EQ(folder.read(QStringLiteral("Brindle.ini")),
              "; written by hand\r\nPath1=outside\r\n\r\n[textsection]\n  path1 =" +
                  sjis(QStringLiteral("新しい")) +
                  "\r\nHead\r\nbad=\x81\r\nHead=h\r\n\r\n\r\n[Other]\r\nk=v\r\n"
                  "[ValueSection]\r\nOption1=2\r\nOption2=1\r\n");
}

TEST_F(ProfileFileTest, ReadsAsTheWindowsProfileFunctions) {
    // A lone CR ends a line too: Kugiri holds a single quote mark and Comment starts a new line.
    // The byte 0x81 before "=" starts no valid pair, so it reads as U+FFFD and the "=" still
    // divides key from value.
    folder.addFile(QStringLiteral("Brindle.ini"),
                   "Path1=before any section\r\n"
                   "[ \tTextSection\t ]  trailing\r\n"
                   "\t path1 \t=\t C:\\a b \t\r\n"
                   "PATH1=second one wins nothing\r\n"
                   "Head\n"
                   "head='quoted'\n"
                   "Second=\"dq\"\r\r\n"
                   "Kakutyousi=\"mixed'\n"
                   "Kugiri=\"\r"
                   "Comment=\"\"\n"
                   "eq==v=w\r\n"
                   "sp=  \r\n"
                   "x\x81=" +
                       sjis(QStringLiteral("値")) +
                       "\r\n"
                       "[ValueSection]\r\nOption1=1\r\n"
                       "[textsection]\r\nMore=hidden\r\n"
                       // The second byte of "‐" is that of "]".
                       "[" +
                       sjis(QStringLiteral("区‐切")) + "]\r\nk=v\r\n");

    // The first match wins, for keys as for sections, so More in the second [textsection] is not
    // found. A line is divided at its first "=", which gives "=v=w" for eq. One pair of equal
    // quotes is taken off; unequal ones, or a single mark, stay.
    const struct {
        const char16_t* section;
        const char16_t* key;
        QString expected;
    } cases[] = {
        {u"TextSection", u"Path1", QStringLiteral("C:\\a b")},
        {u"textSECTION", u"pAtH1", QStringLiteral("C:\\a b")},
        {u"TextSection", u"Head", QStringLiteral("quoted")},
        {u"TextSection", u"Second", QStringLiteral("dq")},
        {u"TextSection", u"Kakutyousi", QStringLiteral("\"mixed'")},
        {u"TextSection", u"Kugiri", QStringLiteral("\"")},
        {u"TextSection", u"Comment", QString()},
        {u"TextSection", u"eq", QStringLiteral("=v=w")},
        {u"TextSection", u"sp", QString()},
        {u"TextSection", u"x\uFFFD", QStringLiteral("値")},
        {u"ValueSection", u"Option1", QStringLiteral("1")},
        {u"TextSection", u"More", QString()},
        {u"TextSection", u"Missing", QString()},
        {u"NoSection", u"Path1", QString()},
        {u"区‐切", u"k", QStringLiteral("v")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(read(c.section, c.key), c.expected)
            << QString::fromUtf16(c.section).toStdString() << "/"
            << QString::fromUtf16(c.key).toStdString();
}

TEST_F(ProfileFileTest, MissingOrUnreadableFileReadsEmpty) {
    EXPECT_EQ(read(u"TextSection", u"Path1"), QString());
    // A folder in the file's place cannot be read or replaced, even by root, so this works whoever
    // runs the test.
    QDir(folder.path()).mkdir(QStringLiteral("Brindle.ini"));
    EXPECT_EQ(read(u"TextSection", u"Path1"), QString());
    EXPECT_EQ(write(u"TextSection", u"Path1", QStringLiteral("x")), u"0");
}

TEST_F(ProfileFileTest, Utf8FileWithByteOrderMarkStaysUtf8) {
    // Code page 932 has no emoji, so this value only comes back if the file is read as UTF-8. The
    // added line must be UTF-8 as well, or the file would mix two encodings.
    folder.addFile(QStringLiteral("Brindle.ini"), "\xEF\xBB\xBF[TextSection]\r\nHead=" +
                                                      QStringLiteral("見出し😀").toUtf8() + "\r\n");
    EXPECT_EQ(read(u"TextSection", u"Head"), QStringLiteral("見出し😀"));
    EXPECT_EQ(write(u"TextSection", u"Second", QStringLiteral("媒体")), u"1");
    EXPECT_EQ(folder.read(QStringLiteral("Brindle.ini")),
              "\xEF\xBB\xBF[TextSection]\r\nHead=" + QStringLiteral("見出し😀").toUtf8() +
                  "\r\nSecond=" + QStringLiteral("媒体").toUtf8() + "\r\n");
}

TEST_F(ProfileFileTest, Utf16FileWithByteOrderMarkStaysUtf16) {
    // The code unit of "ഊ" is made of the bytes of CR and LF, and that of "㴁" holds the byte
    // of "=": lines and keys are found by code unit, not by byte.
    const QString text = QStringLiteral("[TextSection]\r\n\tHead = 見出し😀 \r\n㴁一=ഊ\r\n");
    const QString added = QStringLiteral("Second=媒体\r\n[ValueSection]\r\nOption1=1\r\n");
    using Encoding = QStringConverter::Encoding;
    for (const auto& [bom, encoding] :
         {std::pair{"\xFF\xFE", Encoding::Utf16LE}, std::pair{"\xFE\xFF", Encoding::Utf16BE}}) {
        SCOPED_TRACE(bom);
        // The encoder writes no byte-order mark by default, so it is put in front here. Neither
        // mark holds a NUL byte, so the plain pointer gives both of its bytes.
        const auto utf16 = [&](const QString& lines) -> QByteArray {
            return QByteArray(bom) + QByteArray(QStringEncoder(encoding)(lines));
        };
        folder.addFile(QStringLiteral("Brindle.ini"), utf16(text));
        EXPECT_EQ(read(u"TextSection", u"Head"), QStringLiteral("見出し😀"));
        EXPECT_EQ(read(u"TextSection", u"㴁一"), QStringLiteral("ഊ"));
        EXPECT_EQ(write(u"TextSection", u"Second", QStringLiteral("媒体")), u"1");
        EXPECT_EQ(write(u"ValueSection", u"Option1", QStringLiteral("1")), u"1");
        EXPECT_EQ(folder.read(QStringLiteral("Brindle.ini")), utf16(text + added));

        // A torn last code unit stays the last byte.
        folder.addFile(QStringLiteral("Brindle.ini"), utf16(text) + '\x30');
        // The odd byte is half a code unit. Lines added after it would have all their units
        // shifted by one byte, so they must go in before it.
        EXPECT_EQ(write(u"TextSection", u"Second", QStringLiteral("媒体")), u"1");
        EXPECT_EQ(write(u"ValueSection", u"Option1", QStringLiteral("1")), u"1");
        EXPECT_EQ(folder.read(QStringLiteral("Brindle.ini")), utf16(text + added) + '\x30');
    }
}

TEST_F(ProfileFileTest, VerticalTabFormFeedAndEndOfFileMarkAreBlanks) {
    // These characters are dropped at the ends of names and values but kept inside, as in
    // "a\x1A\vb". For Second the mark goes before the quotes are looked at, or the closing quote
    // would not be last and both would stay.
    folder.addFile(QStringLiteral("Brindle.ini"),
                   "\f[\vTextSection\x1A]\r\n"
                   "\vPath1\f=\f C:\\a \v\r\n"
                   "Head=" +
                       sjis(QStringLiteral("見出し")) +
                       "\x1A\r\n"
                       "Second='quoted'\x1A\r\n"
                       "Kugiri=\x1A\x1A\r\n"
                       "Comment=a\x1A\vb\r\n"
                       "[ValueSection]\r\nOption1=1\r\n\x1A");
    const struct {
        const char16_t* section;
        const char16_t* key;
        QString expected;
    } cases[] = {
        {u"TextSection", u"Path1", QStringLiteral("C:\\a")},
        {u"TextSection", u"Head", QStringLiteral("見出し")},
        {u"TextSection", u"Second", QStringLiteral("quoted")},
        {u"TextSection", u"Kugiri", QString()},
        {u"TextSection", u"Comment", QStringLiteral("a\x1A\vb")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(read(c.section, c.key), c.expected) << QString::fromUtf16(c.key).toStdString();

    // A key added to the last section goes before the end-of-file mark, as before a blank line.
    EXPECT_EQ(write(u"ValueSection", u"Option2", QStringLiteral("0")), u"1");
    EXPECT_TRUE(folder.read(QStringLiteral("Brindle.ini"))
                    .endsWith("[ValueSection]\r\nOption1=1\r\nOption2=0\r\n\x1A"));
}

TEST_F(ProfileFileTest, AValueThatReadsTheSameKeepsItsLine) {
    // When the old line already reads as the new value, its spacing, quotes and escapes stay.
    // Otherwise everything after "=" is replaced, so "k = v" becomes "k =w". The comparison minds
    // case: "true" is rewritten as "True".
    const struct {
        QByteArray line;
        QString value;
        QByteArray after;
    } cases[] = {
        {"  k = v  ", QStringLiteral("v"), "  k = v  "},
        {"K\t=\t'v'", QStringLiteral("v"), "K\t=\t'v'"},
        {"k = \"\"", QString(), "k = \"\""},
        {"k=\"\\:a\\nb\"  ", QStringLiteral("a\nb"), "k=\"\\:a\\nb\"  "},
        {"k = v", QStringLiteral("w"), "k =w"},
        {"k = true", QStringLiteral("True"), "k =True"},
    };
    for (const auto& c : cases) {
        folder.addFile(QStringLiteral("Brindle.ini"), "[S]\r\n" + c.line + "\r\n[T]\r\n");
        EXPECT_EQ(write(u"S", u"k", c.value), u"1");
        EXPECT_EQ(folder.read(QStringLiteral("Brindle.ini")), "[S]\r\n" + c.after + "\r\n[T]\r\n")
            << c.line.toStdString();
    }
}

TEST_F(ProfileFileTest, ValuesComeBackWholeWhateverTheBufferSize) {
    // 3 + 57 makes 60 characters against a size of 50, and 30 against a size of 1 below. Neither
    // value may be cut.
    const QString path60 = QStringLiteral("C:\\") + QString(57, u'p');
    const QString word30(30, u'漢');
    write(u"TextSection", u"Path1", path60);
    write(u"TextSection", u"Head", word30);
    EXPECT_EQ(ReadIniValue(QStringLiteral("TextSection"), QStringLiteral("Path1"), 50, path),
              path60);
    EXPECT_EQ(ReadIniValue(QStringLiteral("TextSection"), QStringLiteral("Head"), 1, path), word30);
}

TEST_F(ProfileFileTest, LineBreaksAreEscapedAndOneLineValuesWrittenAsTheyAre) {
    // A value with a line break is written in quotes after the mark "\:", with CR, LF and
    // backslash as "\r", "\n" and "\\". The quotes protect blanks at the ends. A one-line value
    // needs this only if it would itself read as escaped, that is if "\:" comes first once blanks
    // and quotes are taken off; "a\:b" therefore stays as it is.
    const struct {
        QString value;
        QByteArray line;  // the value's bytes after "Comment="
    } cases[] = {
        {QStringLiteral("plain text"), "plain text"},
        {QStringLiteral("C:\\Users\\a\\n"), "C:\\Users\\a\\n"},
        {QStringLiteral("a\\:b"), "a\\:b"},
        {QStringLiteral("line1\nline2"), "\"\\:line1\\nline2\""},
        {QStringLiteral("a\r\nb\r\n"), "\"\\:a\\r\\nb\\r\\n\""},
        {QStringLiteral("  lead\ntrail  "), "\"\\:  lead\\ntrail  \""},
        {QStringLiteral("\"q\"\n'"), "\"\\:\"q\"\\n'\""},
        {QStringLiteral("C:\\n\nx\\"), "\"\\:C:\\\\n\\nx\\\\\""},
        {QStringLiteral("\\:looks escaped"), "\"\\:\\\\:looks escaped\""},
        {QStringLiteral(" '\\:x' "), "\"\\: '\\\\:x' \""},
        {QStringLiteral("コメント\n二行目"), "\"\\:" + sjis(QStringLiteral("コメント")) + "\\n" +
                                                 sjis(QStringLiteral("二行目")) + "\""},
    };
    for (const auto& c : cases) {
        // Each round replaces the line of the one before, so the file holds just this one key
        // every time.
        write(u"TextSection", u"Comment", c.value);
        EXPECT_EQ(folder.read(QStringLiteral("Brindle.ini")),
                  "[TextSection]\r\nComment=" + c.line + "\r\n")
            << c.value.toStdString();
        EXPECT_EQ(read(u"TextSection", u"Comment"), c.value) << c.value.toStdString();
    }
}

TEST_F(ProfileFileTest, AHandWrittenEscapeReadsLeniently) {
    // The mark "\:" works without quotes too. An unknown escape such as "\t" keeps both its
    // characters, and a backslash at the very end stands for itself.
    folder.addFile(QStringLiteral("Brindle.ini"),
                   "[TextSection]\r\nComment=\\:a\\tb\\n\\\r\nHead=  \"\\:x\\ny\"  \r\n");
    EXPECT_EQ(read(u"TextSection", u"Comment"), QStringLiteral("a\\tb\n\\"));
    EXPECT_EQ(read(u"TextSection", u"Head"), QStringLiteral("x\ny"));
}

TEST_F(ProfileFileTest, ACommentCannotTouchAnotherKeyOrSection) {
    const QByteArray before =
        "[TextSection]\r\nComment=old\r\nPath1=C:\\src\r\n[ValueSection]\r\nOption8=False\r\n";
    folder.addFile(QStringLiteral("Brindle.ini"), before);
    // Written raw, these lines would add keys and section headers of their own, and the first
    // Option8 found could be the comment's.
    const QString comment = QStringLiteral(
        "first\r\nOption8=True\r\n[TextSection]\r\nPath1=evil\n[ValueSection]\nOption9=True\r\n");

    write(u"TextSection", u"Comment", comment);

    const QByteArray after = folder.read(QStringLiteral("Brindle.ini"));
    // The same number of line ends shows that the whole comment stayed on its one line.
    EXPECT_EQ(after.count('\n'), before.count('\n'));
    EXPECT_EQ(read(u"TextSection", u"Comment"), comment);
    EXPECT_EQ(read(u"TextSection", u"Path1"), QStringLiteral("C:\\src"));
    EXPECT_EQ(read(u"ValueSection", u"Option8"), QStringLiteral("False"));
    EXPECT_EQ(read(u"ValueSection", u"Option9"), QString());
}

TEST_F(ProfileFileTest, NamesTheFileCannotHoldAreRefused) {
    // Each of these would read back as something else: "a=b" as key "a", "[x]" as a section
    // header, "]" as the early end of the section's name, and a line break as two lines. An empty
    // or blank key could not be found again.
    const struct {
        const char16_t* section;
        const char16_t* key;
    } cases[] = {
        {u"TextSection", u""},       {u"TextSection", u"  "},  {u"TextSection", u"a=b"},
        {u"TextSection", u"a\r\nb"}, {u"TextSection", u"[x]"}, {u"Text]Section", u"k"},
        {u"Text\nSection", u"k"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(write(c.section, c.key, QStringLiteral("v")), u"0")
            << QString::fromUtf16(c.key).toStdString();
    // The refusal comes before any file is made.
    EXPECT_FALSE(folder.exists(QStringLiteral("Brindle.ini")));
}

TEST_F(ProfileFileTest, NulEndsAValueOnWritingAndReading) {
    // The value is cut at the NUL before it reaches the file, so "cd" is lost and no NUL byte is
    // stored.
    write(u"TextSection", u"Head", QStringLiteral("ab") + QChar(u'\0') + QStringLiteral("cd"));
    EXPECT_EQ(folder.read(QStringLiteral("Brindle.ini")), "[TextSection]\r\nHead=ab\r\n");
}

TEST_F(ProfileFileTest, AFullDiskKeepsTheOldFileAndLeavesNothingBehind) {
    const QByteArray old = "[TextSection]\r\nPath1=old\r\n";
    folder.addFile(QStringLiteral("Brindle.ini"), old);
    {
        // The rewritten file would take 26 bytes, well over the 8 given here. The guard lives only
        // in this block, so it is gone before the checks below.
        const FileSizeLimit fullDisk(8);
        EXPECT_EQ(write(u"TextSection", u"Path1", QStringLiteral("new")), u"0");
    }
    EXPECT_EQ(folder.read(QStringLiteral("Brindle.ini")), old);
    EXPECT_EQ(folder.entries(), QStringList{QStringLiteral("Brindle.ini")});
}

TEST_F(ProfileFileTest, AReadOnlyFolderKeepsTheOldFile) {
    const QByteArray old = "[TextSection]\r\nPath1=old\r\n";
    folder.addFile(QStringLiteral("Brindle.ini"), old);
    // The file has to be in place before the folder is closed to new entries.
    const ReadOnlyFolder readOnly(folder.path());
    if (readOnly.writable()) GTEST_SKIP() << "permissions do not bind this user";
    EXPECT_EQ(write(u"TextSection", u"Path1", QStringLiteral("new")), u"0");
    EXPECT_EQ(folder.read(QStringLiteral("Brindle.ini")), old);
    EXPECT_EQ(folder.entries(), QStringList{QStringLiteral("Brindle.ini")});
}

// Also as root, whom the file system lets write it.
TEST_F(ProfileFileTest, AReadOnlyFileIsLeftUntouched) {
    const QByteArray old = "[TextSection]\r\nPath1=old\r\n";
    // 0464 lets the group write but not the owner, and must be refused like the others.
    for (const mode_t mode : {0444, 0400, 0464}) {
        SCOPED_TRACE(QByteArray::number(mode, 8).constData());
        // The file left by the round before is read-only, so it is removed instead of being
        // overwritten.
        QFile::remove(path);
        folder.addFile(QStringLiteral("Brindle.ini"), old);
        ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), mode), 0);
        EXPECT_EQ(write(u"TextSection", u"Path1", QStringLiteral("new")), u"0");
        EXPECT_EQ(folder.read(QStringLiteral("Brindle.ini")), old);
        EXPECT_EQ(modeOf(path), mode);
        EXPECT_EQ(folder.entries(), QStringList{QStringLiteral("Brindle.ini")});
    }
}

TEST_F(ProfileFileTest, ARewriteKeepsTheFileMode) {
    // A file newly made under a common umask such as 022 would not come out as 0666 or 0640, so
    // these show that the old mode is carried over.
    for (const mode_t mode : {0600, 0640, 0666, 0604, 0244}) {
        SCOPED_TRACE(QByteArray::number(mode, 8).constData());
        folder.addFile(QStringLiteral("Brindle.ini"), "[TextSection]\r\nPath1=old\r\n");
        ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), mode), 0);
        // Without the owner's read permission only root reads the file to rewrite it.
        if (!QFileInfo(path).isReadable()) continue;
        EXPECT_EQ(write(u"TextSection", u"Path1", QStringLiteral("new")), u"1");
        EXPECT_EQ(modeOf(path), mode);
        ::chmod(QFile::encodeName(path).constData(), 0600);
        // The mode was opened up just above so that this read does not depend on it.
        EXPECT_EQ(read(u"TextSection", u"Path1"), QStringLiteral("new"));
    }
}

TEST(TrimAtNulTest, CutsAtTheFirstNul) {
    const QChar nul(u'\0');
    // Covers a null string, no NUL, the first of two NULs, and a NUL in front, which leaves
    // nothing.
    EXPECT_EQ(TrimAtNul(QString()), QString());
    EXPECT_EQ(TrimAtNul(QStringLiteral("abc")), QStringLiteral("abc"));
    EXPECT_EQ(TrimAtNul(QStringLiteral("ab") + nul + QStringLiteral("c") + nul),
              QStringLiteral("ab"));
    EXPECT_EQ(TrimAtNul(nul + QStringLiteral("abc")), QString());
}

// Hostile files: the reader neither crashes nor hangs, and a write keeps the bytes it does not
// own.
TEST_F(ProfileFileTest, HostileFilesAreReadAndKept) {
    QByteArray garbage(256 * 1024, '\0');
    // The fixed seed gives the same garbage on every run, so a failure can be repeated.
    QRandomGenerator random(932);
    for (char& byte : garbage) byte = char(random.bounded(256));
    static const char nulBytes[] = "[Text\0Section]\r\n[TextSection]\r\nHe\0ad=1\r\nHead=a\0b\r\n";
    // The explicit length keeps the embedded NULs, at the first of which a plain pointer would
    // stop, and leaves out the literal's own terminator.
    const QByteArray withNuls(nulBytes, sizeof nulBytes - 1);

    // With NUL bytes, neither the section "Text\0Section" nor the key "He\0ad" may pass for the
    // real one, and the value "a\0b" ends at "a". The lone lead byte must not swallow the line end
    // after it, so it becomes U+FFFD and the next line stays separate.
    const struct {
        const char* name;
        QByteArray bytes;
        QString head;  // the value of TextSection/Head
    } cases[] = {
        {"binary garbage", garbage, QString()},
        {"10 MB line", "[TextSection]\r\nHead=" + QByteArray(10 * 1024 * 1024, 'w') + "\r\n",
         QString(10 * 1024 * 1024, u'w')},
        {"10 MB section line", "[" + QByteArray(10 * 1024 * 1024, '\x81') + "\r\n", QString()},
        {"NUL bytes", withNuls, QStringLiteral("a")},
        {"lone lead byte", "[TextSection]\r\nHead=abc\x81\r\nSecond=\x9F\nKugiri=x\r\n",
         QStringLiteral("abc\uFFFD")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        folder.addFile(QStringLiteral("Brindle.ini"), c.bytes);
        EXPECT_EQ(read(u"TextSection", u"Head"), c.head);
        // The results do not matter here; the calls only have to return.
        for (const char16_t* key : {u"Path1", u"Second", u"Comment"}) read(u"TextSection", key);

        // The section is in none of the files, so it goes to the end and all old bytes must still
        // come before it.
        EXPECT_EQ(write(u"Brindle", u"k", QStringLiteral("v")), u"1");
        const QByteArray after = folder.read(QStringLiteral("Brindle.ini"));
        EXPECT_TRUE(after.startsWith(c.bytes));
        EXPECT_TRUE(after.endsWith("[Brindle]\r\nk=v\r\n"));
        // The new section takes 11 + 5 = 16 bytes, and 2 more may be needed to end an unfinished
        // last line.
        EXPECT_LE(after.size(), c.bytes.size() + 2 + 16);
    }
    // The file is still that of the last case, where Kugiri follows a line ending in a lone lead
    // byte.
    EXPECT_EQ(read(u"TextSection", u"Kugiri"), QStringLiteral("x"));
}

// Without a byte-order mark a file is code page 932, as before; added lines end as the file's
// own lines do.
TEST_F(ProfileFileTest, AFileWithoutMarkKeepsItsEncodingAndItsLineEnds) {
    const QString head = QStringLiteral("見出し");
    const QString media = QStringLiteral("媒体");
    // The ASCII file shows no encoding of its own, and still gets its Japanese text in code page
    // 932. In the mixed file, with one LF and one CRLF, the added lines end in CRLF.
    const struct {
        const char* what;
        QByteArray before;
        QString head;
        QByteArray after;  // with Second set to media and a new section
    } cases[] = {
        {"code page 932, LF", "[TextSection]\nHead=" + sjis(head) + "\n", head,
         "[TextSection]\nHead=" + sjis(head) + "\nSecond=" + sjis(media) +
             "\n[ValueSection]\nOption1=1\n"},
        {"ASCII, LF", "[TextSection]\nHead=h\n", QStringLiteral("h"),
         "[TextSection]\nHead=h\nSecond=" + sjis(media) + "\n[ValueSection]\nOption1=1\n"},
        {"mixed ends", "[TextSection]\nHead=h\r\n", QStringLiteral("h"),
         "[TextSection]\nHead=h\r\nSecond=" + sjis(media) + "\r\n[ValueSection]\r\nOption1=1\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        folder.addFile(QStringLiteral("Brindle.ini"), c.before);
        EXPECT_EQ(read(u"TextSection", u"Head"), c.head);
        EXPECT_EQ(write(u"TextSection", u"Second", media), u"1");
        EXPECT_EQ(write(u"ValueSection", u"Option1", QStringLiteral("1")), u"1");
        EXPECT_EQ(folder.read(QStringLiteral("Brindle.ini")), c.after);
        EXPECT_EQ(read(u"TextSection", u"Second"), media);
    }
}

TEST_F(ProfileFileTest, NoWriteMakesAFileTooLargeToRead) {
    // With header, key and line ends this is 42 bytes under the limit. Second adds 7 + 32 + 2 = 41
    // and just fits, leaving 1; Comment would add 8 + 64 + 2 = 74 and is refused.
    const QByteArray before =
        "[TextSection]\r\nHead=" + QByteArray(ProfileFile::maxFileSize - 64, 'w') + "\r\n";
    folder.addFile(QStringLiteral("Brindle.ini"), before);
    EXPECT_EQ(write(u"TextSection", u"Second", QString(32, u'x')), u"1");
    EXPECT_EQ(write(u"TextSection", u"Comment", QString(64, u'x')), u"0");
    const QByteArray after = folder.read(QStringLiteral("Brindle.ini"));
    EXPECT_LE(after.size(), ProfileFile::maxFileSize);
    // The refused write must leave both the old content and the line added before it.
    EXPECT_TRUE(after.startsWith(before));
    EXPECT_EQ(read(u"TextSection", u"Second"), QString(32, u'x'));
    EXPECT_EQ(folder.entries(), QStringList{QStringLiteral("Brindle.ini")});
}

// A rewrite by the superuser leaves the file its owner's; one that cannot keep the owner (another
// user's file, in a folder this user may write) leaves the file alone.
TEST_F(ProfileFileTest, ARewriteKeepsTheFilesOwnerOrLeavesTheFile) {
    folder.addFile(QStringLiteral("Brindle.ini"), "[TextSection]\r\nPath1=old\r\n");
    const QByteArray name = QFile::encodeName(path);
    const uid_t otherUser = 12345;
    const gid_t otherGroup = 23456;
    // Doubles as the test for root, which the rest of this test needs.
    if (::chown(name.constData(), otherUser, otherGroup) != 0)
        GTEST_SKIP() << "only the superuser can give a file away";
    EXPECT_EQ(write(u"TextSection", u"Path1", QStringLiteral("new")), u"1");
    struct stat info {};
    ASSERT_EQ(::stat(name.constData(), &info), 0);
    EXPECT_EQ(info.st_uid, otherUser);
    EXPECT_EQ(info.st_gid, otherGroup);
    EXPECT_EQ(read(u"TextSection", u"Path1"), QStringLiteral("new"));

    // The same as that user in a folder open to everyone: the file is not taken over.
    ASSERT_EQ(::chmod(QFile::encodeName(folder.path()).constData(), 0777), 0);
    // Root's file with mode 0666 in an open folder: permissions alone would let the other user
    // write or replace it, so only the check of the owner can stop the write.
    ASSERT_EQ(::chown(name.constData(), 0, 0), 0);
    ASSERT_EQ(::chmod(name.constData(), 0666), 0);
    // Giving up root cannot be undone, so it happens in a child process and the parent stays able
    // to check and clean up.
    const pid_t child = ::fork();
    if (child == 0) {
        // The group goes first, because after setuid the process may no longer change it.
        const bool dropped = ::setgid(otherGroup) == 0 && ::setuid(otherUser) == 0;
        const QString written = WriteIniValue(
            QStringLiteral("TextSection"), QStringLiteral("Path1"), QStringLiteral("theirs"), path);
        ::_exit(!dropped ? 3 : written == u"0" ? 0 : 1);
    }
    // The child leaves through _exit, which runs no destructors, so the folder stays for the
    // parent. Its code is 0 when the write was refused, 1 when it was not, and 3 when the user
    // could not be changed.
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "3: could not become the other user";
    ASSERT_EQ(::stat(name.constData(), &info), 0);
    EXPECT_EQ(info.st_uid, 0u);
    // Still the value of root's own write above, not "theirs".
    EXPECT_EQ(read(u"TextSection", u"Path1"), QStringLiteral("new"));
    EXPECT_EQ(folder.entries(), QStringList{QStringLiteral("Brindle.ini")});
}

}  // namespace
