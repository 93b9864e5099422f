// A whole medium: the source's tree walked, planned folder by folder, run and undone.

#include "naming/NameComposition.h"
#include "naming/SourceTree.h"
#include "tests/support/RunHarness.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <functional>

namespace {

using namespace Qt::Literals::StringLiterals;

// Every path below folder, folders with a "/" at their end, and each file's bytes.
QStringList treeOf(const QString& folder) {
    QStringList entries;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QFileInfo info = it.fileInfo();
        const QString relative = QDir(folder).relativeFilePath(path);
        if (info.isDir() && !info.isSymLink()) {
            entries << relative + u'/';
        } else if (info.isSymLink() || !info.isFile()) {
            // Links and pipes by what they are: opening a pipe would wait for a writer.
            entries << relative + (info.isSymLink() ? u" -> "_s + info.symLinkTarget() : u"|"_s);
        } else {
            QFile file(path);
            file.open(QIODevice::ReadOnly);
            entries << relative + u'=' + QString::fromLatin1(file.readAll().toBase64());
        }
    }
    entries.sort();
    return entries;
}

// An entry of treeOf for a file of these bytes.
QString fileEntry(const QString& path, const QByteArray& bytes) {
    return path + u'=' + QString::fromLatin1(bytes.toBase64());
}

void addFile(const QString& path, const QByteArray& bytes = {}) {
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

class TreeRunTest : public testing::Test, protected RunHarness {
protected:
    TreeRunTest() {
        window.form.sourceFolder = source.path();
        window.form.destinationFolder = destination.path();
        window.form.comment = u"disc"_s;
        window.form.options.includeSubfolders = true;
    }

    // Three levels, 1,000 files; fifty names stand in several folders.
    void makeMedium() {
        for (int i = 0; i < 100; ++i)
            addFile(source.filePath(u"IMG_%1.JPG"_s.arg(i)), QByteArray::number(i));
        // Eighteen folders of the same fifty names, half of them a level further down.
        for (int i = 0; i < 900; ++i) {
            const int folder = i / 50;
            const QString path = u"DCIM/%1/"_s.arg(100 + folder % 9) +
                                 (folder >= 9 ? u"sub/"_s : QString()) +
                                 u"IMG_%1.JPG"_s.arg(100000 + i % 50);
            addFile(source.filePath(path), QByteArray::number(i));
        }
        // Left out: the system's folders, hidden ones, links to folders, one named by the user.
        for (const char* skipped : {"System Volume Information/x.dat", "lost+found/y.dat",
                                    "$Recycle.Bin/r.dat", ".git/z.dat", "Backup1/a.dat"})
            addFile(source.filePath(QString::fromLatin1(skipped)));
        QFile::link(source.filePath(u"DCIM"_s), source.filePath(u"shortcut"_s));
    }

    TempFolder source;
    TempFolder destination;
};

TEST_F(TreeRunTest, EveryFileOfTheTreeGetsItsStubInItsOwnFolderAndUndoLeavesNoFolder) {
    makeMedium();
    window.form.options.excludedFolders.append(u"Backup*"_s);
    const QStringList before = treeOf(destination.path());

    // The plan: one row per file, and names that repeat in other folders are no merge.
    QList<UnreadFolder> unread;
    FileError error = FileError::None;
    const QList<ListedFile> listing =
        gatherSource(files, window.form, NameMode::Dummy, japaneseDateFormats(), &error, &unread);
    ASSERT_EQ(error, FileError::None);
    EXPECT_TRUE(unread.isEmpty());
    ASSERT_EQ(listing.size(), 1000);
    const BatchPlan plan =
        planTree(listing, nameOptions(window.form, NameMode::Dummy), DummyContent(u"disc"_s),
                 readDestination(files, destination.path(), source.path()), files);
    EXPECT_EQ(plan.rows.size(), 1000u);
    EXPECT_EQ(plan.counts[size_t(Verdict::Merges)], 0);
    EXPECT_EQ(plan.counts[size_t(Verdict::Ok)], 1000);

    EXPECT_EQ(run.run(window), RunOutcome::Complete) << lastMessage().toStdString();
    const QStringList after = treeOf(destination.path());
    EXPECT_EQ(after.filter(u".txt="_s).size(), 1000);
    EXPECT_TRUE(after.contains(fileEntry(u"DCIM/101/sub/IMG_100001.txt"_s, "disc\r\n")));
    for (const QString& entry : after)
        EXPECT_FALSE(entry.startsWith(u"lost+found"_s) || entry.startsWith(u"Backup1"_s) ||
                     entry.startsWith(u"$Recycle"_s) || entry.startsWith(u".git"_s) ||
                     entry.startsWith(u"shortcut"_s) || entry.startsWith(u"System Volume"_s))
            << entry.toStdString();

    EXPECT_EQ(undo.run(journals.runs().first().id), RunOutcome::Complete)
        << lastMessage().toStdString();
    EXPECT_EQ(treeOf(destination.path()), before);
}

// A folder the user put something into since stays, with what is in it.
TEST_F(TreeRunTest, UndoLeavesAFolderThatIsNoLongerEmpty) {
    addFile(source.filePath(u"a/b/c.doc"_s));
    EXPECT_EQ(run.run(window), RunOutcome::Complete);
    addFile(destination.filePath(u"a/notes.txt"_s), "mine");
    EXPECT_EQ(undo.run(journals.runs().first().id), RunOutcome::Incomplete);
    EXPECT_EQ(treeOf(destination.path()),
              (QStringList{u"a/"_s, fileEntry(u"a/notes.txt"_s, "mine")}));
    EXPECT_TRUE(lastMessage().contains(u"フォルダが空ではありません"_s))
        << lastMessage().toStdString();
}

// Renames stay in their folders, and folders keep their names; the destination inside the
// source is left out of the walk.
TEST_F(TreeRunTest, RenamesStayInTheirFoldersAndUndoPutsThemBack) {
    for (const char* path : {"a.doc", "x/a.doc", "x/y/a.doc"})
        addFile(source.filePath(QString::fromLatin1(path)));
    const QStringList before = treeOf(source.path());
    window.setMode(NameMode::Rename);
    window.form.addHead = 1;
    window.form.head = u"R"_s;
    EXPECT_EQ(run.run(window), RunOutcome::Complete) << lastMessage().toStdString();
    EXPECT_EQ(treeOf(source.path()),
              (QStringList{u"R_a.doc="_s, u"x/"_s, u"x/R_a.doc="_s, u"x/y/"_s, u"x/y/R_a.doc="_s}));
    EXPECT_EQ(undo.run(journals.runs().first().id), RunOutcome::Complete);
    EXPECT_EQ(treeOf(source.path()), before);
}

// A rename's destination is its source: its plan takes each folder as the listing saw it,
// reading none again, and decides every row as a plan from folders read anew does. Beside the
// files stand a folder, a letter-case twin, a listed file and a broken link at target names.
TEST_F(TreeRunTest, ARenamePlansFromWhatItsListingSawOfEachFolder) {
    for (const char* path :
         {"a.doc", "R_a.doc/keep.doc", "x/c.doc", "x/R_C.doc", "x/d.doc", "x/R_d.doc", "x/y/e.doc"})
        addFile(source.filePath(QString::fromLatin1(path)));
    QFile::link(source.filePath(u"nowhere"_s), source.filePath(u"x/y/R_e.doc"_s));
    window.setMode(NameMode::Rename);
    window.form.addHead = 1;
    window.form.head = u"R"_s;
    window.form.separator = u"_"_s;

    struct CountingLooks : PosixFileSystem {
        FolderLook lookAtFolder(const QString& folder) override {
            ++looks;
            return PosixFileSystem::lookAtFolder(folder);
        }
        int looks = 0;
    } counting;
    SeenFolders seen;
    FileError error = FileError::None;
    const QList<ListedFile> listing = gatherSource(counting, window.form, NameMode::Rename,
                                                   japaneseDateFormats(), &error, nullptr, &seen);
    ASSERT_EQ(error, FileError::None);
    const NameOptions options = nameOptions(window.form, NameMode::Rename);
    const BatchPlan fromListing =
        planTree(listing, options, DummyContent(QString()),
                 readDestination(counting, source.path(), source.path(), seen), counting);
    EXPECT_EQ(counting.looks, 0);
    const BatchPlan readAnew =
        planTree(listing, options, DummyContent(QString()),
                 readDestination(files, source.path(), source.path()), files);

    ASSERT_EQ(fromListing.rows.size(), readAnew.rows.size());
    for (size_t i = 0; i < readAnew.rows.size(); ++i) {
        SCOPED_TRACE(listing[readAnew.rows[i].file].name.toStdString());
        EXPECT_EQ(fromListing.rows[i].target, readAnew.rows[i].target);
        EXPECT_EQ(fromListing.rows[i].verdict, readAnew.rows[i].verdict);
        EXPECT_EQ(fromListing.rows[i].runs, readAnew.rows[i].runs);
    }
    EXPECT_EQ(fromListing.order, readAnew.order);
    // The folder and the link, which no listing holds, block their rows.
    EXPECT_EQ(std::count_if(readAnew.rows.begin(), readAnew.rows.end(), isProblem), 2);
}

TEST_F(TreeRunTest, TheDestinationInsideTheSourceIsLeftOut) {
    addFile(source.filePath(u"a.doc"_s));
    addFile(source.filePath(u"catalogue/old.doc"_s));
    window.form.destinationFolder = source.filePath(u"catalogue"_s);
    EXPECT_EQ(run.run(window), RunOutcome::Complete);
    EXPECT_EQ(treeOf(source.filePath(u"catalogue"_s)),
              (QStringList{fileEntry(u"a.txt"_s, "disc\r\n"), u"old.doc="_s}));
}

// With the source's extension kept, a RAW and a JPEG of one picture get a stub each.
TEST_F(TreeRunTest, PairsOfOnePictureGetAStubEachWithTheExtensionKept) {
    for (int i = 0; i < 500; ++i)
        for (const char* extension : {"CR2", "JPG"})
            addFile(source.filePath(
                u"DCIM/IMG_%1.%2"_s.arg(i, 4, 10, QLatin1Char('0')).arg(QLatin1String(extension))));
    window.form.options.keepExtension = true;
    EXPECT_EQ(run.run(window), RunOutcome::Complete) << lastMessage().toStdString();
    const QStringList stubs = treeOf(destination.path()).filter(u".txt="_s);
    EXPECT_EQ(stubs.size(), 1000);
    EXPECT_TRUE(stubs.first().startsWith(u"DCIM/IMG_0000.CR2.txt="_s))
        << stubs.first().toStdString();
}

// A pattern names whole folder names, not parts of them.
TEST_F(TreeRunTest, APatternLeavesOutWholeNamesOnly) {
    for (const char* path : {"Backup/a.doc", "MyBackup/b.doc", "Backup2/c.doc"})
        addFile(source.filePath(QString::fromLatin1(path)));
    window.form.options.excludedFolders = {u"backup"_s};
    EXPECT_EQ(run.run(window), RunOutcome::Complete);
    EXPECT_EQ(treeOf(destination.path()).filter(u".txt="_s).size(), 2);
    EXPECT_FALSE(QFileInfo::exists(destination.filePath(u"Backup"_s)));
}

// What already stands at a sub-folder's name in the destination is left as it is: a file, a
// link to a folder elsewhere and a pipe get nothing written into or through them, and the
// files of that folder are named.
TEST_F(TreeRunTest, WhatStandsAtASubFoldersNameIsLeftAlone) {
    TempFolder elsewhere;
    const struct {
        const char* what;
        std::function<void(const QString&)> make;
    } cases[] = {
        {"a file", [](const QString& path) { addFile(path, "the user's"); }},
        {"a link to a folder", [&](const QString& path) { QFile::link(elsewhere.path(), path); }},
        {"a pipe",
         [](const QString& path) { ::mkfifo(QFile::encodeName(path).constData(), 0600); }},
    };
    addFile(source.filePath(u"a/x.doc"_s));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder target;
        window.form.destinationFolder = target.path();
        c.make(target.filePath(u"a"_s));
        const QStringList before = treeOf(target.path());
        EXPECT_EQ(run.run(window), RunOutcome::Incomplete);
        EXPECT_TRUE(lastMessage().contains(u"a/x.doc：フォルダではありません"_s))
            << lastMessage().toStdString();
        EXPECT_EQ(treeOf(target.path()), before);
        EXPECT_TRUE(QDir(elsewhere.path()).isEmpty());
    }
}

// A folder the run made that is something else by now stays as it is.
TEST_F(TreeRunTest, UndoLeavesWhatTookTheMadeFoldersPlace) {
    TempFolder elsewhere;
    addFile(elsewhere.filePath(u"keep.txt"_s), "kept");
    addFile(source.filePath(u"a/x.doc"_s));
    EXPECT_EQ(run.run(window), RunOutcome::Complete);
    ASSERT_TRUE(QDir(destination.filePath(u"a"_s)).removeRecursively());
    ASSERT_TRUE(QFile::link(elsewhere.path(), destination.filePath(u"a"_s)));
    EXPECT_EQ(undo.run(journals.runs().first().id), RunOutcome::Incomplete);
    EXPECT_TRUE(QFileInfo(destination.filePath(u"a"_s)).isSymLink());
    EXPECT_EQ(treeOf(elsewhere.path()), QStringList{fileEntry(u"keep.txt"_s, "kept")});
}

}  // namespace
