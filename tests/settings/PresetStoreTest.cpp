/*
 * Checks the store that keeps each preset as an .ini file in a folder: which names it takes, what
 * it lists and loads, and what a removal touches. Names become file names, so the rules for them
 * come first; the other tests then save, list, load and remove in real temporary folders, some
 * holding entries that are not presets.
 */
#include "settings/PresetStore.h"

#include "form/StartUpRules.h"
#include "tests/support/TempFolder.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

TEST(PresetStore, RefusesNamesThatCannotBeOneFileNameAndTakesJapaneseOnes) {
    // 251 bytes with ".ini" make the 255 that a file name holds.
    const QString longest = QString(83, u'写') + u"ab"_s;  // 83 * 3 + 2 bytes
    ASSERT_EQ(longest.toUtf8().size(), 251);
    // The refused names include empty and blank ones, blanks at either end, a leading dot, a slash
    // and control characters. The _s literal keeps the NUL inside "a\0b", so that case does reach
    // the check whole.
    const struct {
        QString name;
        bool refused;
    } cases[] = {
        {u"写真 DVD"_s, false},
        {u"CD-R 2002 (音楽)"_s, false},
        {u"a&b"_s, false},
        {longest, false},
        {longest + u'c', true},
        {QString(), true},
        {u"   "_s, true},
        {u" a"_s, true},
        {u"a "_s, true},
        {u"a\u3000"_s, true},  // an ideographic space
        {u"."_s, true},
        {u".."_s, true},
        {u".hidden"_s, true},
        {u"a/b"_s, true},
        {u"/"_s, true},
        {QString(u"a\0b"_s), true},
        {u"two\nlines"_s, true},
        {u"tab\there"_s, true},
        {QString(QChar(0xD800)), true},  // half a surrogate pair: no UTF-8 of its own
    };
    for (const auto& c : cases) {
        const std::optional<QString> problem = PresetStore::nameProblem(c.name);
        EXPECT_EQ(problem.has_value(), c.refused) << c.name.toStdString();
        if (problem) {
            // A refusal must carry a text, since an empty one would tell the user nothing.
            EXPECT_FALSE(problem->isEmpty());
        }
    }
}

TEST(PresetStore, ListsThePresetsInNameOrderAndLoadsOnlyOnesThatExist) {
    TempFolder settings;
    const PresetStore store(PresetStore::folderBeside(settings.filePath(u"Brindle.ini"_s)));
    EXPECT_EQ(store.folder(), settings.filePath(u"presets"_s));
    EXPECT_TRUE(store.names().isEmpty()) << "no folder yet";

    FormValues saved = laidOutValues();
    saved.head = u"写真"_s;
    // Saved out of order, so that the sorted list below cannot come from the order of saving.
    for (const QString& name : {u"b"_s, u"A"_s, u"写真"_s, u"a"_s})
        ASSERT_TRUE(store.save(name, saved)) << name.toStdString();
    QDir presets(store.folder());
    presets.mkdir(u"folder.ini"_s);              // not a file
    settings.addFile(u"presets/.hidden.ini"_s);  // no preset's name
    settings.addFile(u"presets/notes.txt"_s);
    EXPECT_EQ(store.names(), (QStringList{u"A"_s, u"a"_s, u"b"_s, u"写真"_s}));

    // The defaults passed here differ from the saved values, so equality shows that the values
    // came from the file.
    EXPECT_EQ(store.load(u"写真"_s, FormValues{}), saved);
    // The settings file's reader takes a missing file for an empty one; a preset may not.
    EXPECT_EQ(store.load(u"missing"_s, saved), std::nullopt);
    // The folder named folder.ini is neither listed nor loaded, yet contains reports it because
    // the name is taken.
    EXPECT_EQ(store.load(u"folder"_s, saved), std::nullopt);
    EXPECT_TRUE(store.contains(u"folder"_s)) << "a save asks before it meets the folder";
}

TEST(PresetStore, RemovingAPresetThatIsALinkLeavesWhatItPointsTo) {
    TempFolder settings;
    const PresetStore store(settings.filePath(u"presets"_s));
    ASSERT_TRUE(store.save(u"real"_s, laidOutValues()));
    ASSERT_TRUE(QFile::link(store.pathOf(u"real"_s), store.pathOf(u"linked"_s)));
    // remove gives nullopt on success and a problem otherwise, so the second removal below must
    // have a value.
    EXPECT_EQ(store.remove(u"linked"_s), std::nullopt);
    EXPECT_FALSE(store.contains(u"linked"_s));
    EXPECT_TRUE(store.contains(u"real"_s));
    EXPECT_TRUE(store.remove(u"linked"_s).has_value()) << "gone already";
}

}  // namespace
