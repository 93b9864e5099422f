/*
 * Checks how the window's state travels to Brindle.ini and back through saveWindowSettings and
 * loadWindowSettings. The fixture gives each test a temporary folder of its own; a test either
 * saves a FormValues and compares the file's bytes, or writes bytes by hand and compares what
 * loading makes of them. Loading also takes the window's current values, because a missing mode
 * key falls back on them, and loaded() passes the start-up state for this. Later tests make saving
 * fail or have nothing to change, and look at what remains on disk.
 */
#include "platform/CodePage932.h"
#include "settings/IniValue.h"
#include "settings/WindowSettings.h"
#include "tests/settings/WriteFailures.h"
#include "tests/support/TempFolder.h"

#include <QFile>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <array>
#include <optional>

namespace {

using namespace Qt::StringLiterals;
// Expected bytes are built in code page 932, the encoding the settings file uses for Japanese
// text.
QByteArray sjis(const QString& text) {
    return codepage932::encode(text);
}

// Positions carry the meaning: texts[0] goes to the member that formkeys::kTexts[0] points to, and
// checks[0] likewise through kChecks, so both tables need at least seven entries in the order the
// callers assume. Entries left out become empty strings and zeros, so {} clears a whole group. The
// options member keeps its defaults.
FormValues valuesOf(std::array<QString, 7> texts, std::array<int, 7> checks, bool dummyMode,
                    bool renameMode) {
    FormValues values;
    for (size_t i = 0; i < texts.size(); ++i) values.*formkeys::kTexts[i].value = texts[i];
    for (size_t i = 0; i < checks.size(); ++i) values.*formkeys::kChecks[i].value = checks[i];
    values.dummyMode = dummyMode;
    values.renameMode = renameMode;
    return values;
}

// The window at start-up before it loads: dummy mode, only Check3 checked, "txt" and "_".
FormValues resetValues() {
    return valuesOf({QString(), QString(), QString(), QString(), QStringLiteral("txt"),
                     QStringLiteral("_"), QString()},
                    {0, 0, 1, 0, 0, 0, 0}, true, false);
}

struct WindowSettingsTest : ::testing::Test {
    TempFolder folder;
    // Initialised from folder, which therefore has to be declared first. The file itself does not
    // exist until a test writes or saves it.
    const QString path = folder.filePath(QStringLiteral("Brindle.ini"));

    // The table tests call this again for each case, so the new bytes must replace the earlier
    // file, not add to it.
    void writeFile(const QByteArray& bytes) {
        folder.addFile(QStringLiteral("Brindle.ini"), bytes);
    }
    QByteArray fileBytes() const { return folder.read(QStringLiteral("Brindle.ini")); }

    // The file as a window in the reset state takes it.
    FormValues loaded() const { return loadWindowSettings(path, resetValues()); }
};

TEST_F(WindowSettingsTest, EverySettingSurvivesSaveAndLoad) {
    // Written raw, this comment would split into lines that look like a key of its own, a section
    // header and a second Path1. Its indentation, trailing blanks and mixed line breaks must come
    // back too.
    const QString comment = QStringLiteral(
        "一行目\r\nOption8=True\r\n[TextSection]\nPath1=evil\n  indented, trailing  \n");
    // The second state uses long values: 3 + 57 = 60 characters of path, and 30 kanji, which take
    // 60 bytes in code page 932. The third has neither mode selected.
    const FormValues states[] = {
        valuesOf({QStringLiteral("C:\\src"), QStringLiteral("D:\\dst"), QStringLiteral("head"),
                  QStringLiteral("CD-1"), QStringLiteral("doc"), QStringLiteral("-"),
                  QStringLiteral("comment")},
                 {1, 1, 1, 1, 1, 1, 1}, true, false),
        valuesOf({QStringLiteral("C:\\") + QString(57, u'p'),
                  QStringLiteral("D:\\写真\\二〇〇二年"), QString(30, u'漢'),
                  QStringLiteral("ﾒﾃﾞｨｱ"), QStringLiteral("t x t"), QStringLiteral("__"), comment},
                 {2, 2, 2, 2, 2, 2, 2}, false, true),
        valuesOf({}, {0, 1, 0, 2, 0, 1, 2}, false, false),
        valuesOf({}, {0, 0, 0, 1, 0, 0, 0}, true, false),
    };
    // The states are saved over the same file in turn, so the empty texts of the third must
    // replace the long ones of the second instead of leaving them behind.
    for (const FormValues& state : states) {
        saveWindowSettings(state, path);
        EXPECT_EQ(loaded(), state);
    }
}

TEST_F(WindowSettingsTest, AFirstSaveWritesTheSixteenKeysInOrder) {
    saveWindowSettings(
        valuesOf({QStringLiteral("C:\\src"), QString(), QStringLiteral("見出し"), QString(),
                  QStringLiteral("txt"), QStringLiteral("_"), QStringLiteral("two\nlines")},
                 {1, 0, 1, 1, 0, 0, 2}, true, false),
        path);
    // Empty texts still get their key. The two-line comment stays on one line of the file as
    // "\:two\nlines", in quotation marks and with the break spelled as a backslash and n. Boxes
    // are stored as numbers, the two modes as the words True and False. The default options add no
    // section.
    EXPECT_EQ(fileBytes(),
              "[TextSection]\r\nPath1=C:\\src\r\nPath2=\r\nHead=" + sjis(QStringLiteral("見出し")) +
                  "\r\nSecond=\r\nKakutyousi=txt\r\nKugiri=_\r\n"
                  "Comment=\"\\:two\\nlines\"\r\n"
                  "[ValueSection]\r\nOption1=1\r\nOption2=0\r\nOption3=1\r\n"
                  "Option4=1\r\nOption5=0\r\nOption6=0\r\nOption7=2\r\n"
                  "Option8=True\r\nOption9=False\r\n");
}

// The save rewrites the file once; its bytes must be those of sixteen single writes.
TEST_F(WindowSettingsTest, SavingEqualsSixteenSingleWrites) {
    // The seeds cover a file that does not exist, one with a comment, mixed line ends, odd
    // spacing, lower-case names and no final line end, and one that starts with a UTF-8 byte order
    // mark.
    const QByteArray seeds[] = {
        {},
        "; mine\r\n[valuesection]\nOption9 = True\n\n[TextSection]\r\nHead='x'\r\nkugiri=",
        "\xEF\xBB\xBF[TextSection]\r\nComment=old\r\n",
    };
    const FormValues values = valuesOf(
        {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("頭"), QStringLiteral("d"),
         QStringLiteral("e"), QStringLiteral("f"), QStringLiteral("g\nh")},
        {0, 1, 2, 0, 1, 2, 0}, false, true);
    const char16_t* const textKeys[] = {u"Path1",      u"Path2",  u"Head",   u"Second",
                                        u"Kakutyousi", u"Kugiri", u"Comment"};
    const QString texts[] = {values.sourceFolder, values.destinationFolder, values.head,
                             values.media,        values.extension,         values.separator,
                             values.comment};
    // Must repeat the box values given to valuesOf above, since the single writes take them from
    // here.
    const int checks[] = {0, 1, 2, 0, 1, 2, 0};
    for (const QByteArray& seed : seeds) {
        const QString single = folder.filePath(QStringLiteral("single.ini"));
        // In the first round neither file exists, so both ways of saving have to create theirs.
        // Later rounds put the same seed into both files, replacing the previous round's result.
        if (!seed.isEmpty()) {
            writeFile(seed);
            folder.addFile(QStringLiteral("single.ini"), seed);
        }
        saveWindowSettings(values, path);
        for (size_t i = 0; i < std::size(texts); ++i)
            WriteIniValue(QStringLiteral("TextSection"), QString::fromUtf16(textKeys[i]), texts[i],
                          single);
        // Key names count from 1 and the array from 0: Option3 gets checks[2], which is 2.
        for (int box = 1; box <= 7; ++box)
            WriteIniValue(QStringLiteral("ValueSection"), QStringLiteral("Option%1").arg(box),
                          QString::number(checks[box - 1]), single);
        WriteIniValue(QStringLiteral("ValueSection"), QStringLiteral("Option8"),
                      QStringLiteral("False"), single);
        WriteIniValue(QStringLiteral("ValueSection"), QStringLiteral("Option9"),
                      QStringLiteral("True"), single);
        EXPECT_EQ(fileBytes(), folder.read(QStringLiteral("single.ini"))) << seed.toStdString();
    }
}

TEST_F(WindowSettingsTest, MissingKeysGiveEmptyTextsAndUncheckedBoxes) {
    writeFile(
        "[TextSection]\r\nComment=c\r\nPath1=p\r\n[ValueSection]\r\nOption4=1\r\n"
        "Option7=9\r\n");
    // The "txt", "_" and checked third box of the reset state do not survive, as their keys are
    // missing. Option7 arrives as 9: loading does not limit it to the states of a check box. With
    // both mode keys missing, dummy mode stays on.
    FormValues expected =
        valuesOf({u"p"_s, QString(), QString(), QString(), QString(), QString(), u"c"_s},
                 {0, 0, 0, 1, 0, 0, 9}, true, false);
    EXPECT_EQ(loaded(), expected);
}

TEST_F(WindowSettingsTest, WithoutAFileEverythingIsClearedAndNothingWritten) {
    // Check3 unchecked too (start-up checks it again); the mode left as it was.
    EXPECT_EQ(loaded(), valuesOf({}, {}, true, false));
    // Starting from the other mode shows that the result follows the values passed in, not a fixed
    // default.
    FormValues renaming = resetValues();
    renaming.dummyMode = false;
    renaming.renameMode = true;
    EXPECT_EQ(loadWindowSettings(path, renaming), valuesOf({}, {}, false, true));
    EXPECT_TRUE(folder.entries().isEmpty());
}

// The window refuses a state outside 0 to 2 and keeps the box as it is.
TEST_F(WindowSettingsTest, CheckBoxValuesConvertAsSixteenBitNumbers) {
    // Blanks and a pair of quotation marks around the number are ignored; what remains must be a
    // whole decimal number from -32768 to 32767. Anything else gives 0, without wrapping or
    // clamping: 32767 is kept but 32768 becomes 0, and "2a" does not count as 2.
    const struct {
        QByteArray stored;  // nothing: the key is missing
        int expected;
    } cases[] = {
        {{}, 0},
        {"", 0},
        {"abc", 0},
        {"0", 0},
        {"1", 1},
        {"2", 2},
        {"5", 5},
        {"-1", -1},
        {"32767", 32767},
        {"32768", 0},
        {"-32768", -32768},
        {"-32769", 0},
        {"99999", 0},
        {"+2", 2},
        {"  2  ", 2},
        {"'2'", 2},
        {"002", 2},
        {"1.5", 0},
        {"0x1", 0},
        {"2a", 0},
        {"-", 0},
        {sjis(u"２"_s), 0},
    };
    for (const auto& c : cases) {
        // isNull() separates the first case, which leaves the key out, from the second, which
        // writes "Option1=" with nothing after it. isEmpty() would treat both alike.
        writeFile(c.stored.isNull() ? QByteArray("[ValueSection]\r\n")
                                    : "[ValueSection]\r\nOption1=" + c.stored + "\r\n");
        EXPECT_EQ(loaded().addHead, c.expected) << c.stored.toStdString();
    }
}

// Assigned in turn, Option1 then Option2, a selected button deselecting the other: a missing
// or unreadable key gives what its button is when its turn comes.
TEST_F(WindowSettingsTest, ModeValuesAreWhatAssigningThemInTurnLeaves) {
    // Take Option8=True with Option9 missing while renaming: selecting dummy mode deselects
    // renaming, so Option9 then reads its button as false and the result is true, false. With
    // Option8 missing and Option9=True from dummy mode, Option8 has already given true before
    // renaming is selected, so both end up true. Numbers count as well: 0 and 000 are false, 1 and
    // -1 are true. "yes" and "Tru" are unreadable and leave the button's current value.
    const struct {
        std::optional<QByteArray> option8, option9;
        bool wasRenaming;
        bool dummyMode, renameMode;
    } cases[] = {
        {"False", "False", false, false, false},
        {"True", "True", false, true, true},
        {"True", std::nullopt, false, true, false},
        {"True", std::nullopt, true, true, false},
        {std::nullopt, "True", false, true, true},
        {std::nullopt, std::nullopt, true, false, true},
        {"False", std::nullopt, false, false, false},
        {"False", std::nullopt, true, false, true},
        {"tRUE", "fAlSe", false, true, false},
        {"0", "1", false, false, true},
        {"-1", "000", false, true, false},
        {"yes", "", false, true, false},
        {"Tru", "1.0", false, true, false},
    };
    for (const auto& c : cases) {
        QByteArray file = "[ValueSection]\r\n";
        // An absent optional leaves the line out, whereas an empty one writes the key without a
        // value.
        if (c.option8) file += "Option8=" + *c.option8 + "\r\n";
        if (c.option9) file += "Option9=" + *c.option9 + "\r\n";
        writeFile(file);
        FormValues current = resetValues();
        current.dummyMode = !c.wasRenaming;
        current.renameMode = c.wasRenaming;
        const FormValues values = loadWindowSettings(path, current);
        EXPECT_EQ(values.dummyMode, c.dummyMode) << file.toStdString();
        EXPECT_EQ(values.renameMode, c.renameMode) << file.toStdString();
    }
}

TEST_F(WindowSettingsTest, NoModeIsSavedBackAsFalseTwice) {
    writeFile("[ValueSection]\r\nOption8=False\r\nOption9=False\r\n");
    // loaded() starts from dummy mode, so the stored False has to switch it off before the save; a
    // fallback to the start-up mode would write True here.
    saveWindowSettings(loaded(), path);
    for (const QString& key : {u"Option8"_s, u"Option9"_s})
        EXPECT_EQ(ReadIniValue(u"ValueSection"_s, key, 50, path), u"False"_s);
}

// Such a head does not survive a round trip: the enclosing pair, single or double, is taken as
// quoting and is gone after loading.
TEST_F(WindowSettingsTest, QuotationMarksAroundALeadingWordAreDropped) {
    for (const QString& word : {QStringLiteral("'先頭'"), QStringLiteral("\"先頭\"")}) {
        FormValues values = resetValues();
        values.head = word;
        saveWindowSettings(values, path);
        EXPECT_EQ(loaded().head, QStringLiteral("先頭"));
    }
}

TEST_F(WindowSettingsTest, AHandWrittenFileReadsAsTheProfileFunctionsReadIt) {
    // "ソ" and "表" end in the byte of "\\"; the file has no final line end.
    writeFile(
        sjis(u"; 手書き\r\n[ textsection ]\n  path1  =  C:\\写真\\二〇〇二年  \nHEAD=見出し\r\n"
             u"head=二つ目\r\n\tsecond\t=\t'ソ表示'\r\ncomment = コメント\r\n\r\n"
             u"[VALUESECTION]\noption1 = 1\nOPTION2=2\noption8 = true\nOption9=FALSE"_s));
    // Section and key names match in either letter case and with blanks or tabs around them. Of
    // the two head lines the first wins. The comment was written without the "\:" mark and is
    // taken as it stands.
    const FormValues values = loaded();
    EXPECT_EQ(values.sourceFolder, QStringLiteral("C:\\写真\\二〇〇二年"));
    EXPECT_EQ(values.head, QStringLiteral("見出し"));
    // Code that searched the bytes for a backslash would find one inside these characters and
    // spoil the text, so they must be handled as whole characters.
    EXPECT_EQ(values.media, QStringLiteral("ソ表示"));
    EXPECT_EQ(values.comment, QStringLiteral("コメント"));
    EXPECT_EQ(values.addHead, 1);
    EXPECT_EQ(values.addMedia, 2);
    EXPECT_TRUE(values.dummyMode);
    EXPECT_FALSE(values.renameMode);
}

TEST_F(WindowSettingsTest, AFullDiskKeepsTheOldFile) {
    const QByteArray old = "[TextSection]\r\nPath1=old\r\n";
    writeFile(old);
    FormValues values = resetValues();
    values.sourceFolder = QStringLiteral("new");
    {
        // The old file has 26 bytes and the new one is longer still, so no complete file fits into
        // 8. The inner block lifts the limit before the comparison, so that it affects only the
        // save.
        const FileSizeLimit fullDisk(8);
        saveWindowSettings(values, path);
    }
    EXPECT_EQ(fileBytes(), old);
}

TEST_F(WindowSettingsTest, AReadOnlyProgramFolderSavesNothing) {
    const QByteArray old = "[TextSection]\r\nPath1=old\r\n";
    writeFile(old);
    FormValues values = resetValues();
    values.sourceFolder = QStringLiteral("new");
    // Set up after writeFile, which needs the permission. Only the folder changes, not the file's
    // own permissions, so a save that wrote straight into the existing file could still alter it
    // and fail the test.
    const ReadOnlyFolder readOnly(folder.path());
    if (readOnly.writable()) GTEST_SKIP() << "permissions do not bind this user";
    saveWindowSettings(values, path);
    EXPECT_EQ(fileBytes(), old);
    // The old file must also be alone: a failed save may not leave a temporary file beside it.
    EXPECT_EQ(folder.entries(), QStringList{QStringLiteral("Brindle.ini")});
}

// The save at the end of every run mostly finds the file as it would write it.
TEST_F(WindowSettingsTest, ASaveThatChangesNothingLeavesTheFileAsItIs) {
    // The inode number tells a file left alone from one replaced by a new file with the same
    // bytes, which comparing contents cannot show. It is 0 if the file cannot be examined.
    const auto inode = [this] {
        struct stat st {};
        return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_ino : 0;
    };
    FormValues values = resetValues();
    values.head = QStringLiteral("先頭");
    saveWindowSettings(values, path);
    const QByteArray saved = fileBytes();
    const ino_t first = inode();
    // Without this check two failed lookups would compare as 0 and 0, and the test would pass
    // without a file.
    ASSERT_NE(first, ino_t(0));
    saveWindowSettings(values, path);
    EXPECT_EQ(inode(), first);
    EXPECT_EQ(fileBytes(), saved);
    values.head = QStringLiteral("別");
    saveWindowSettings(values, path);
    // A changed value has to replace the file by a new one; writing into the old file would keep
    // its inode number and fail here.
    EXPECT_NE(inode(), first);
    EXPECT_EQ(loaded().head, QStringLiteral("別"));
}

TEST_F(WindowSettingsTest, SavingCreatesAMissingFolder) {
    // Two levels, config and Brindle, are missing here, so creating just the last folder would not
    // be enough.
    const QString nested = folder.filePath(QStringLiteral("config/Brindle/Brindle.ini"));
    FormValues values = resetValues();
    values.head = QStringLiteral("w");
    saveWindowSettings(values, nested);
    EXPECT_EQ(loadWindowSettings(nested, resetValues()).head, QStringLiteral("w"));
}

}  // namespace

namespace {

// The menu's options live in a section of their own: a file of an earlier version reads them
// as off and saves byte for byte as before while they stay off; once on, they survive.
TEST_F(WindowSettingsTest, TheMenusOptionsKeepOlderFilesAsTheyWere) {
    const QByteArray older =
        "[TextSection]\r\nPath1=C:\\src\r\n[ValueSection]\r\nOption1=0\r\nOption8=True\r\n";
    writeFile(older);
    FormValues values = loaded();
    EXPECT_EQ(values.options, FormOptions{});
    saveWindowSettings(values, path);
    const QByteArray savedOff = fileBytes();
    EXPECT_FALSE(savedOff.contains("OptionSection"));

    // Members not named keep their defaults, and the excluded folders given in the fourth case
    // replace the default list instead of adding to it. The empty last case returns to the
    // defaults after the section has been written.
    const FormOptions cases[] = {
        {.includeSubfolders = true},
        {.keepExtension = true, .mediaFromLabel = true},
        {.commentFields = true},
        {.excludedFolders = {u"Backup*"_s, u"lost+found"_s}},
        {},
    };
    for (const FormOptions& options : cases) {
        values.options = options;
        saveWindowSettings(values, path);
        EXPECT_EQ(loaded().options, options) << options.excludedFolders.join(u' ').toStdString();
    }
    // Once the section exists, defaults are written out instead of the section being removed. The
    // default list of excluded folders is not empty; its names are joined by slashes, a character
    // that cannot occur in a folder name.
    EXPECT_TRUE(fileBytes().endsWith(
        "[OptionSection]\r\nSubfolders=False\r\nKeepExtension=False\r\nMediaFromLabel=False\r\n"
        "CommentFields=False\r\nExcludedFolders=System Volume "
        "Information/$RECYCLE.BIN/RECYCLER/lost+found\r\n"))
        << fileBytes().toStdString();
}

}  // namespace
