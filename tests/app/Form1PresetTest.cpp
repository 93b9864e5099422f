// The presets of the ファイル menu: a preset holds every value of the window and gives it back
// as saved, and its names are checked and its files replaced or removed only when asked.

#include "settings/PresetStore.h"
#include "tests/app/Form1Harness.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Two sets of values that differ in every one, with nothing the start-up rules would leave:
// the extension is not "txt", the separator not "_", Check3 not checked in both.
FormValues firstValues() {
    FormValues values;
    for (const formkeys::TextKey& text : formkeys::kTexts)
        values.*text.value = u"一 "_s + text.key.toString();
    values.extension = u"jpg"_s;
    values.comment = u"一行目\r\n二行目"_s;
    int state = 0;
    for (const formkeys::CheckKey& check : formkeys::kChecks) values.*check.value = 1 + state++ % 2;
    values.addExtension = 1;
    values.specifyExtension = 1;
    values.dummyMode = false;
    values.renameMode = true;
    for (const formkeys::OptionKey& option : formkeys::kOptions)
        values.options.*option.value = true;
    values.options.excludedFolders = {u"tmp*"_s, u"キャッシュ"_s};
    return values;
}

FormValues secondValues() {
    FormValues values;
    for (const formkeys::TextKey& text : formkeys::kTexts)
        values.*text.value = u"二 "_s + text.key.toString();
    values.extension = u"doc"_s;
    values.dummyMode = true;
    return values;
}

QAction* presetItem(const Form1Controls& ui, const QString& caption) {
    emit ui.mnuPresets->aboutToShow();
    for (QAction* item : ui.mnuPresets->actions())
        if (item->text() == caption) return item;
    ADD_FAILURE() << "no preset item " << caption.toStdString();
    return nullptr;
}

QStringList presetCaptions(const Form1Controls& ui) {
    emit ui.mnuPresets->aboutToShow();
    QStringList captions;
    for (QAction* item : ui.mnuPresets->actions())
        captions << (item->isSeparator() ? u"-"_s : item->text());
    return captions;
}

TEST(Form1Presets, APresetLoadedGivesBackEveryValueAsSaved) {
    const FormValues first = firstValues();
    const FormValues second = secondValues();
    for (const formkeys::TextKey& text : formkeys::kTexts)
        ASSERT_NE(first.*text.value, second.*text.value);
    for (const formkeys::CheckKey& check : formkeys::kChecks)
        ASSERT_NE(first.*check.value, second.*check.value);
    for (const formkeys::ModeKey& mode : formkeys::kModes)
        ASSERT_NE(first.*mode.value, second.*mode.value);
    for (const formkeys::OptionKey& option : formkeys::kOptions)
        ASSERT_NE(first.options.*option.value, second.options.*option.value);
    ASSERT_NE(first.options.excludedFolders, second.options.excludedFolders);

    Form1Harness harness;
    Form1& w = harness.start();
    const Form1Controls ui(w);
    w.apply(first);
    ASSERT_EQ(w.values(), first);
    harness.prompts.answers = {u"写真 DVD"_s};
    ui.mnuPresetSave->trigger();
    EXPECT_TRUE(harness.messages.shown.isEmpty());
    EXPECT_TRUE(QFile::exists(harness.settingsFolder.filePath(u"presets/写真 DVD.ini"_s)));

    w.apply(second);
    ASSERT_EQ(w.values(), second);
    QAction* item = presetItem(ui, u"写真 DVD"_s);
    ASSERT_NE(item, nullptr);
    item->trigger();
    EXPECT_EQ(w.values(), first);
    // As the settings file's values arrive, each runs its handlers: rename mode locks the
    // destination, Check7 unlocks the separator.
    EXPECT_FALSE(ui.txtPass2->isEnabled());
    EXPECT_TRUE(ui.Text5->isEnabled());
}

TEST(Form1Presets, NamesAreCheckedAndAPresetIsReplacedOrRemovedOnlyWhenAsked) {
    Form1Harness harness;
    Form1& w = harness.start();
    const Form1Controls ui(w);
    EXPECT_EQ(presetCaptions(ui),
              (QStringList{u"保存(&S)..."_s, u"-"_s, u"-"_s, u"削除(&D)..."_s}));
    EXPECT_FALSE(ui.mnuPresetDelete->isEnabled());

    // A refused name is said why and asked again, holding what was typed.
    ui.Text4->setText(u"初め"_s);
    harness.prompts.answers = {u" 音楽&CD"_s, u"音楽&CD"_s};
    ui.mnuPresetSave->trigger();
    ASSERT_EQ(harness.messages.shown.size(), 1);
    EXPECT_EQ(harness.prompts.initials, (QStringList{QString(), u" 音楽&CD"_s}));
    const QString file = harness.settingsFolder.filePath(u"presets/音楽&CD.ini"_s);
    const PresetStore store(PresetStore::folderBeside(harness.settingsPath()));
    ASSERT_EQ(store.load(u"音楽&CD"_s, FormValues{})->head, u"初め"_s);
    EXPECT_EQ(presetCaptions(ui),
              (QStringList{u"保存(&S)..."_s, u"-"_s, u"音楽&&CD"_s, u"-"_s, u"削除(&D)..."_s}));

    // Saving under a name taken asks first; いいえ keeps the preset as it was.
    ui.Text4->setText(u"次"_s);
    harness.messages.shown.clear();
    harness.messages.answers = {MessageAnswer::No};
    harness.prompts.answers = {u"音楽&CD"_s};
    ui.mnuPresetSave->trigger();
    ASSERT_EQ(harness.messages.shown.size(), 1);
    EXPECT_EQ(harness.messages.shown[0].buttons, MessageButtons::YesNo);
    EXPECT_EQ(harness.prompts.initials.last(), u"音楽&CD"_s) << "the last name is offered";
    EXPECT_EQ(store.load(u"音楽&CD"_s, FormValues{})->head, u"初め"_s);
    harness.messages.answers = {MessageAnswer::Yes};
    harness.prompts.answers = {u"音楽&CD"_s};
    ui.mnuPresetSave->trigger();
    EXPECT_EQ(store.load(u"音楽&CD"_s, FormValues{})->head, u"次"_s);

    // A preset gone since the menu opened is said so, and the window keeps its values.
    QAction* item = presetItem(ui, u"音楽&&CD"_s);
    ASSERT_NE(item, nullptr);
    ASSERT_TRUE(QFile::rename(file, file + u".away"_s));
    ui.Text4->setText(u"今"_s);
    harness.messages.shown.clear();
    item->trigger();
    EXPECT_EQ(harness.messages.shown.size(), 1);
    EXPECT_EQ(ui.Text4->text(), u"今"_s);
    ASSERT_TRUE(QFile::rename(file + u".away"_s, file));

    // Removing asks which and whether; いいえ keeps it.
    harness.messages.answers = {MessageAnswer::No};
    harness.prompts.answers = {u"音楽&CD"_s};
    ui.mnuPresetDelete->trigger();
    EXPECT_EQ(harness.prompts.offered, (QStringList{u"音楽&CD"_s}));
    EXPECT_TRUE(QFile::exists(file));
    harness.messages.answers = {MessageAnswer::Yes};
    harness.prompts.answers = {u"音楽&CD"_s};
    ui.mnuPresetDelete->trigger();
    EXPECT_FALSE(QFile::exists(file));
    EXPECT_EQ(presetCaptions(ui),
              (QStringList{u"保存(&S)..."_s, u"-"_s, u"-"_s, u"削除(&D)..."_s}));
}

}  // namespace
