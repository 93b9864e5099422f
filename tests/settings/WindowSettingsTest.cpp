#include "platform/CodePage932.h"
#include "settings/IniValue.h"
#include "settings/WindowSettings.h"
#include "tests/settings/FakeSettingsWindow.h"
#include "tests/settings/WriteFailures.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <array>
#include <optional>

namespace {

using namespace Qt::StringLiterals;
using Text = SettingsControls::Text;

constexpr std::array<Text, 7> allTexts{Text::txtPass, Text::txtPass2, Text::Text4, Text::Text2,
                                       Text::Text3,   Text::Text5,    Text::Text1};

QByteArray sjis(const QString& text) {
    return codepage932::encode(text);
}

struct WindowState {
    std::array<QString, 7> texts;  // in the order of allTexts
    std::array<int, 7> checks{};
    bool dummyMode = true;
    bool renameMode = false;
};

WindowState stateOf(const FakeSettingsWindow& window) {
    WindowState state;
    for (size_t i = 0; i < allTexts.size(); ++i) state.texts[i] = window.text(allTexts[i]);
    for (int box = 1; box <= 7; ++box) state.checks[box - 1] = window.checkState(box);
    state.dummyMode = window.optionSelected(1);
    state.renameMode = window.optionSelected(2);
    return state;
}

// Puts state into a window the way a user would leave it.
void apply(FakeSettingsWindow& window, const WindowState& state) {
    for (size_t i = 0; i < allTexts.size(); ++i) window.setText(allTexts[i], state.texts[i]);
    window.setOptionSelected(1, state.dummyMode);
    window.setOptionSelected(2, state.renameMode);
    for (int box = 1; box <= 7; ++box) window.setCheckState(box, state.checks[box - 1]);
}

void expectSameState(const WindowState& actual, const WindowState& expected) {
    for (size_t i = 0; i < allTexts.size(); ++i)
        EXPECT_EQ(actual.texts[i], expected.texts[i]) << "text " << i;
    EXPECT_EQ(actual.checks, expected.checks);
    EXPECT_EQ(actual.dummyMode, expected.dummyMode);
    EXPECT_EQ(actual.renameMode, expected.renameMode);
}

struct WindowSettingsTest : ::testing::Test {
    TempFolder folder;
    const QString path = folder.filePath(QStringLiteral("Brindle.ini"));

    void writeFile(const QByteArray& bytes) {
        folder.addFile(QStringLiteral("Brindle.ini"), bytes);
    }
    QByteArray fileBytes() const { return folder.read(QStringLiteral("Brindle.ini")); }

    // A fresh window in the reset state that has loaded the file.
    FakeSettingsWindow loaded() const {
        FakeSettingsWindow window;
        loadWindowSettings(window, path);
        return window;
    }
};

TEST_F(WindowSettingsTest, EverySettingSurvivesSaveAndLoad) {
    const QString comment = QStringLiteral(
        "一行目\r\nOption8=True\r\n[TextSection]\nPath1=evil\n  indented, trailing  \n");
    const WindowState states[] = {
        {{QStringLiteral("C:\\src"), QStringLiteral("D:\\dst"), QStringLiteral("head"),
          QStringLiteral("CD-1"), QStringLiteral("doc"), QStringLiteral("-"),
          QStringLiteral("comment")},
         {1, 1, 1, 1, 1, 1, 1},
         true,
         false},
        {{QStringLiteral("C:\\") + QString(57, u'p'), QStringLiteral("D:\\写真\\二〇〇二年"),
          QString(30, u'漢'), QStringLiteral("ﾒﾃﾞｨｱ"), QStringLiteral("t x t"),
          QStringLiteral("__"), comment},
         {2, 2, 2, 2, 2, 2, 2},
         false,
         true},
        {{}, {0, 1, 0, 2, 0, 1, 2}, false, false},
        {{}, {0, 0, 0, 1, 0, 0, 0}, true, false},
    };
    for (const WindowState& state : states) {
        FakeSettingsWindow saved;
        apply(saved, state);
        saveWindowSettings(saved, path);
        expectSameState(stateOf(loaded()), state);
    }
}

TEST_F(WindowSettingsTest, AFirstSaveWritesTheSixteenKeysInOrder) {
    FakeSettingsWindow window;
    apply(window, {{QStringLiteral("C:\\src"), QString(), QStringLiteral("見出し"), QString(),
                    QStringLiteral("txt"), QStringLiteral("_"), QStringLiteral("two\nlines")},
                   {1, 0, 1, 1, 0, 0, 2},
                   true,
                   false});
    saveWindowSettings(window, path);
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
    const QByteArray seeds[] = {
        {},
        "; mine\r\n[valuesection]\nOption9 = True\n\n[TextSection]\r\nHead='x'\r\nkugiri=",
        "\xEF\xBB\xBF[TextSection]\r\nComment=old\r\n",
    };
    FakeSettingsWindow window;
    apply(window,
          {{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("頭"), QStringLiteral("d"),
            QStringLiteral("e"), QStringLiteral("f"), QStringLiteral("g\nh")},
           {0, 1, 2, 0, 1, 2, 0},
           false,
           true});
    const char16_t* const textKeys[] = {u"Path1",      u"Path2",  u"Head",   u"Second",
                                        u"Kakutyousi", u"Kugiri", u"Comment"};
    for (const QByteArray& seed : seeds) {
        const QString single = folder.filePath(QStringLiteral("single.ini"));
        if (!seed.isEmpty()) {
            writeFile(seed);
            folder.addFile(QStringLiteral("single.ini"), seed);
        }
        saveWindowSettings(window, path);
        for (size_t i = 0; i < allTexts.size(); ++i)
            WriteIniValue(QStringLiteral("TextSection"), QString::fromUtf16(textKeys[i]),
                          window.text(allTexts[i]), single);
        for (int box = 1; box <= 7; ++box)
            WriteIniValue(QStringLiteral("ValueSection"), QStringLiteral("Option%1").arg(box),
                          QString::number(window.checkState(box)), single);
        WriteIniValue(QStringLiteral("ValueSection"), QStringLiteral("Option8"),
                      QStringLiteral("False"), single);
        WriteIniValue(QStringLiteral("ValueSection"), QStringLiteral("Option9"),
                      QStringLiteral("True"), single);
        EXPECT_EQ(fileBytes(), folder.read(QStringLiteral("single.ini"))) << seed.toStdString();
    }
}

TEST_F(WindowSettingsTest, LoadingAssignsTextsThenModesThenCheckBoxes) {
    writeFile(
        "[TextSection]\r\nComment=c\r\nPath1=p\r\n[ValueSection]\r\nOption8=False\r\n"
        "Option9=True\r\nOption3=0\r\nOption4=1\r\nOption7=9\r\n");
    const FakeSettingsWindow window = loaded();
    EXPECT_EQ(window.assignments(),
              (QStringList{u"txtPass=p"_s, u"txtPass2="_s, u"Text4="_s, u"Text2="_s, u"Text3="_s,
                           u"Text5="_s, u"Text1=c"_s, u"Option1=0"_s, u"Option2=1"_s, u"Check1=0"_s,
                           u"Check2=0"_s, u"Check3=0"_s, u"Check4=1"_s, u"Check5=0"_s,
                           u"Check6=0"_s, u"Check7=9"_s}));
    // Check3's handler cleared and disabled Check4 before its stored state arrived.
    EXPECT_EQ(window.checkState(4), 1);
    EXPECT_FALSE(window.check4Enabled());
    EXPECT_TRUE(window.optionSelected(2));
}

TEST_F(WindowSettingsTest, WithoutAFileEverythingIsClearedAndNothingWritten) {
    const FakeSettingsWindow window = loaded();
    // Check3 unchecked too (start-up checks it again); the mode left as it was.
    expectSameState(stateOf(window), WindowState{});
    EXPECT_FALSE(window.assignments().join(u' ').contains(u"Option"));
    EXPECT_TRUE(folder.entries().isEmpty());
}

TEST_F(WindowSettingsTest, CheckBoxValuesConvertOrAreRefused) {
    const struct {
        QByteArray stored;  // nothing: the key is missing
        int expected;       // Check1 starts checked
    } cases[] = {
        {{}, 0},      {"", 0},   {"abc", 0},   {"0", 0},           {"1", 1},      {"2", 2},
        {"5", 1},     {"-1", 1}, {"32767", 1}, {"32768", 0},       {"-32768", 1}, {"-32769", 0},
        {"99999", 0}, {"+2", 2}, {"  2  ", 2}, {"'2'", 2},         {"002", 2},    {"1.5", 0},
        {"0x1", 0},   {"2a", 0}, {"-", 0},     {sjis(u"２"_s), 0},
    };
    for (const auto& c : cases) {
        writeFile(c.stored.isNull() ? QByteArray("[ValueSection]\r\n")
                                    : "[ValueSection]\r\nOption1=" + c.stored + "\r\n");
        FakeSettingsWindow window;
        window.setCheckState(1, 1);
        loadWindowSettings(window, path);
        EXPECT_EQ(window.checkState(1), c.expected) << c.stored.toStdString();
    }
}

TEST_F(WindowSettingsTest, ModeValuesSelectTheButtons) {
    const struct {
        std::optional<QByteArray> option8, option9;
        bool dummyMode, renameMode;
    } cases[] = {
        {"False", "False", false, false},
        {"True", "True", false, true},
        {"True", std::nullopt, true, false},
        {std::nullopt, "True", false, true},
        {"False", std::nullopt, false, false},
        {"tRUE", "fAlSe", true, false},
        {"0", "1", false, true},
        {"-1", "000", true, false},
        {"yes", "", true, false},
        {"Tru", "1.0", true, false},
    };
    for (const auto& c : cases) {
        QByteArray file = "[ValueSection]\r\n";
        if (c.option8) file += "Option8=" + *c.option8 + "\r\n";
        if (c.option9) file += "Option9=" + *c.option9 + "\r\n";
        writeFile(file);
        const FakeSettingsWindow window = loaded();
        EXPECT_EQ(window.optionSelected(1), c.dummyMode) << file.toStdString();
        EXPECT_EQ(window.optionSelected(2), c.renameMode) << file.toStdString();
    }
}

TEST_F(WindowSettingsTest, NoModeIsSavedBackAsFalseTwice) {
    writeFile("[ValueSection]\r\nOption8=False\r\nOption9=False\r\n");
    const FakeSettingsWindow window = loaded();
    saveWindowSettings(window, path);
    for (const QString& key : {u"Option8"_s, u"Option9"_s})
        EXPECT_EQ(ReadIniValue(u"ValueSection"_s, key, 50, path), u"False"_s);
}

TEST_F(WindowSettingsTest, QuotationMarksAroundALeadingWordAreDropped) {
    for (const QString& word : {QStringLiteral("'先頭'"), QStringLiteral("\"先頭\"")}) {
        FakeSettingsWindow window;
        window.setText(Text::Text4, word);
        saveWindowSettings(window, path);
        EXPECT_EQ(loaded().text(Text::Text4), QStringLiteral("先頭"));
    }
}

TEST_F(WindowSettingsTest, AHandWrittenFileReadsAsTheProfileFunctionsReadIt) {
    // "ソ" and "表" end in the byte of "\\"; the file has no final line end.
    writeFile(
        sjis(u"; 手書き\r\n[ textsection ]\n  path1  =  C:\\写真\\二〇〇二年  \nHEAD=見出し\r\n"
             u"head=二つ目\r\n\tsecond\t=\t'ソ表示'\r\ncomment = コメント\r\n\r\n"
             u"[VALUESECTION]\noption1 = 1\nOPTION2=2\noption8 = true\nOption9=FALSE"_s));
    const FakeSettingsWindow window = loaded();
    EXPECT_EQ(window.text(Text::txtPass), QStringLiteral("C:\\写真\\二〇〇二年"));
    EXPECT_EQ(window.text(Text::Text4), QStringLiteral("見出し"));
    EXPECT_EQ(window.text(Text::Text2), QStringLiteral("ソ表示"));
    EXPECT_EQ(window.text(Text::Text1), QStringLiteral("コメント"));
    EXPECT_EQ(window.checkState(1), 1);
    EXPECT_EQ(window.checkState(2), 2);
    EXPECT_TRUE(window.optionSelected(1));
    EXPECT_FALSE(window.optionSelected(2));
}

TEST_F(WindowSettingsTest, AFullDiskKeepsTheOldFile) {
    const QByteArray old = "[TextSection]\r\nPath1=old\r\n";
    writeFile(old);
    FakeSettingsWindow window;
    window.setText(Text::txtPass, QStringLiteral("new"));
    {
        const FileSizeLimit fullDisk(8);
        saveWindowSettings(window, path);
    }
    EXPECT_EQ(fileBytes(), old);
}

TEST_F(WindowSettingsTest, AReadOnlyProgramFolderSavesNothing) {
    const QByteArray old = "[TextSection]\r\nPath1=old\r\n";
    writeFile(old);
    FakeSettingsWindow window;
    window.setText(Text::txtPass, QStringLiteral("new"));
    const ReadOnlyFolder readOnly(folder.path());
    if (readOnly.writable()) GTEST_SKIP() << "permissions do not bind this user";
    saveWindowSettings(window, path);
    EXPECT_EQ(fileBytes(), old);
    EXPECT_EQ(folder.entries(), QStringList{QStringLiteral("Brindle.ini")});
}

TEST_F(WindowSettingsTest, SavingCreatesAMissingFolder) {
    const QString nested = folder.filePath(QStringLiteral("config/Brindle/Brindle.ini"));
    FakeSettingsWindow window;
    window.setText(Text::Text4, QStringLiteral("w"));
    saveWindowSettings(window, nested);
    FakeSettingsWindow reloaded;
    loadWindowSettings(reloaded, nested);
    EXPECT_EQ(reloaded.text(Text::Text4), QStringLiteral("w"));
}

}  // namespace
