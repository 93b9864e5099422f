#include "journal/JournalStore.h"
#include "naming/BatchRun.h"
#include "platform/CodePage932.h"
#include "platform/PosixErrors.h"
#include "platform/PosixFileSystem.h"
#include "tests/settings/WriteFailures.h"
#include "tests/support/BatchFakes.h"
#include "tests/support/RecordingFileSystem.h"
#include "tests/support/TempFolder.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include <functional>
#include <map>

namespace {

QStringList strings(std::initializer_list<const char*> texts) {
    QStringList list;
    for (const char* text : texts) list << QString::fromUtf8(text);
    return list;
}

// Records everything the run does with its windows, in order, as short texts.
struct Journal {
    QStringList events;
    // Empty until a progress window is opened, and calling an empty std::function throws, so a
    // test may call it only from inside a run or after one. Opening the next window overwrites it,
    // which ties it to the latest run.
    std::function<void()> onCancel;
};

class RecordingProgress : public ProgressWindow {
public:
    explicit RecordingProgress(Journal& journal) : m_journal(journal) {}
    void setMaximum(int maximum) override {
        m_journal.events << QStringLiteral("max %1").arg(maximum);
    }
    void show() override { m_journal.events << QStringLiteral("show"); }
    void setValue(int value) override { m_journal.events << QStringLiteral("value %1").arg(value); }
    void close() override { m_journal.events << QStringLiteral("close"); }

private:
    // A reference into the fixture, because the run owns the window and may destroy it before the
    // test looks at the events.
    Journal& m_journal;
};

class RecordingProgressFactory : public ProgressWindowFactory {
public:
    explicit RecordingProgressFactory(Journal& journal) : m_journal(journal) {}
    // Logs which of the two windows was asked for: Dummy gives "open Dialog" and whatever else
    // gives "open Dialog1". The callback goes into the shared journal rather than the window, so a
    // test can cancel from a yield without holding the window.
    std::unique_ptr<ProgressWindow> open(NameMode mode, std::function<void()> onCancel) override {
        m_journal.events << (mode == NameMode::Dummy ? QStringLiteral("open Dialog")
                                                     : QStringLiteral("open Dialog1"));
        m_journal.onCancel = std::move(onCancel);
        return std::make_unique<RecordingProgress>(m_journal);
    }

private:
    Journal& m_journal;
};

class LoggedMessages : public MessageBox {
public:
    explicit LoggedMessages(Journal& journal) : m_journal(journal) {}
    QList<MessageRequest> shown;
    // Answers Ok at once, so no run waits for a user. The event list gets just the word "message"
    // to fix its place among the window events, while the whole request is kept in shown for
    // checks of text, title, icon and details.
    MessageAnswer show(const MessageRequest& request) override {
        shown << request;
        m_journal.events << QStringLiteral("message");
        return MessageAnswer::Ok;
    }

private:
    Journal& m_journal;
};

// A yield that logs the index it came before and runs what a test scripts for it.
class ScriptedYield : public EventYield {
public:
    // Takes a reference to the pointer, not the pointer itself: the fixture builds this object
    // before its BatchRun, while runPointer is still null, and fills the pointer in afterwards.
    ScriptedYield(Journal& journal, const BatchRun*& run) : m_journal(journal), m_run(run) {}
    // Keyed by the value iCount has at the yield. An action stays in the map after it has run and
    // fires again in the next run that yields at that index, so a test with several runs clears
    // the map between them.
    std::map<qint64, std::function<void()>> atIndex;
    // Returns true when an action ran and false when nothing was scripted for the index. The index
    // comes from the run that runPointer names, the fixture's own; a test that builds another
    // BatchRun and wants to script it must point runPointer there first.
    bool yield() override {
        const qint64 index = m_run->iCount();
        m_journal.events << QStringLiteral("yield %1").arg(index);
        const auto found = atIndex.find(index);
        if (found == atIndex.end()) return false;
        found->second();
        return true;
    }

private:
    Journal& m_journal;
    const BatchRun*& m_run;
};

// The order of the members matters. The windows, the yield and the stores are handed to the run,
// so they are declared before it: they exist when it is built and outlive it when the fixture is
// torn down. For the same reason journal comes before the three objects that hold a reference to
// it.
class BatchRunTest : public testing::Test {
protected:
    BatchRunTest() {
        window.form.sourceFolder = source.path();
        window.form.destinationFolder = destination.path();
        // Set in the constructor's body, when every member exists; no yield can happen before
        // this, because nothing has called run yet.
        runPointer = &run;
    }

    QStringList journalWithout(const QString& prefix) const {
        QStringList kept;
        for (const QString& event : journal.events)
            if (!event.startsWith(prefix)) kept << event;
        return kept;
    }

    TempFolder source;
    TempFolder destination;
    FakeBatchWindow window;
    Journal journal;
    RecordingProgressFactory progress{journal};
    LoggedMessages messages{journal};
    const BatchRun* runPointer = nullptr;
    ScriptedYield events{journal, runPointer};
    PosixFileSystem files;
    // A folder apart from source and destination, so the journal's own files do not turn up in the
    // entries that tests compare.
    TempFolder journalFolder;
    JournalStore journals{journalFolder.path()};
    BatchRun run{BatchServices{progress, messages, events, files, journals, japaneseDateFormats()}};
};

// The file has to be open for its time to be set, and ReadWrite opens it without cutting off its
// content. A failed ASSERT here leaves this helper but not the calling test, which goes on with
// its failure recorded.
void setModified(const QString& path, const QDateTime& when) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.setFileTime(when, QFileDevice::FileModificationTime));
}

// The maximum is the last index, not the count, so an empty folder gives -1 and still opens and
// closes the window. With three files the yields come before indexes 0 and 2 but not before 1,
// which is why the scripted actions in the other tests sit at even indexes. The message follows
// the closing of the window.
TEST_F(BatchRunTest, ProgressAndYieldsFollowTheListing) {
    struct Case {
        int files;
        QStringList events;
    };
    const QList<Case> cases = {
        {0, strings({"open Dialog", "max -1", "show", "close", "message"})},
        {1, strings({"open Dialog", "max 0", "show", "yield 0", "value 0", "close", "message"})},
        {3, strings({"open Dialog", "max 2", "show", "yield 0", "value 0", "value 1", "yield 2",
                     "value 2", "close", "message"})},
    };
    // The cases share one destination and reuse the names f0, f1 and so on, so they must stay in
    // rising order of size: three files after one leave exactly three dummies, while the reverse
    // would leave the larger case's files to be counted.
    for (const Case& c : cases) {
        TempFolder folder;
        for (int i = 0; i < c.files; ++i) folder.addFile(QStringLiteral("f%1.doc").arg(i));
        window.form.sourceFolder = folder.path();
        journal.events.clear();
        messages.shown.clear();
        run.run(window);
        EXPECT_EQ(journal.events, c.events) << c.files << " files";
        ASSERT_EQ(messages.shown.size(), 1);
        EXPECT_EQ(messages.shown[0].text, QStringLiteral("ダミー作成完了！"));
        EXPECT_EQ(messages.shown[0].title, QStringLiteral("作成完了"));
        EXPECT_EQ(messages.shown[0].icon, MessageIcon::Information);
        EXPECT_EQ(destination.entries().size(), qsizetype(c.files));
    }
}

// The dummy holds the comment's encoded bytes plus one CR LF, whatever the comment is: an empty
// one gives a file of two bytes, and a line end inside the comment is kept as it is. The second
// pass also replaces the first pass's report.txt, since the bytes differ.
TEST_F(BatchRunTest, DummyHoldsTheCommentInCodePage932AndOneLineEnd) {
    const QList<std::pair<QString, QByteArray>> cases = {
        {QString(), QByteArray("\r\n")},
        {QStringLiteral("ディスク１\r\n二行目"),
         codepage932::encode(u"ディスク１\r\n二行目") + "\r\n"},
    };
    source.addFile(QStringLiteral("report.doc"));
    for (const auto& [comment, bytes] : cases) {
        window.form.comment = comment;
        run.run(window);
        EXPECT_EQ(destination.read(QStringLiteral("report.txt")), bytes);
    }
}

// Both a.doc and a.xls lead to a.txt. The first in the listing gets the name, and the other is
// skipped and named in the message with the reason, so it cannot overwrite the first one's dummy.
TEST_F(BatchRunTest, SourcesOfOneTargetWriteTheFirstAndNameTheOthers) {
    source.addFile(QStringLiteral("a.doc"));
    source.addFile(QStringLiteral("a.xls"));
    window.form.comment = QStringLiteral("first");
    // The yield at 0 comes before the first file is handled, so even that file picks up the change
    // and a.txt holds "second".
    events.atIndex[0] = [this] { window.form.comment = QStringLiteral("second"); };
    run.run(window);
    EXPECT_EQ(destination.entries(), QStringList{QStringLiteral("a.txt")});
    EXPECT_EQ(destination.read(QStringLiteral("a.txt")), QByteArray("second\r\n"));
    EXPECT_TRUE(messages.shown.last().text.contains(
        QStringLiteral("a.xls：ほかのファイルと同じ名前になります")));
}

TEST_F(BatchRunTest, DestinationWithOrWithoutSeparatorGivesTheSameTargets) {
    source.addFile(QStringLiteral("x.doc"));
    for (const QString& text : QStringList{destination.path(), destination.path() + u'/'}) {
        // Without this the second pass would find the first pass's x.txt and the check on the
        // entries would hold even if nothing had been written.
        QFile::remove(destination.filePath(QStringLiteral("x.txt")));
        window.form.destinationFolder = text;
        run.run(window);
        EXPECT_EQ(destination.entries(), QStringList{QStringLiteral("x.txt")})
            << text.toStdString();
    }
}

// The form is checked before the folder is listed or a window opened, so the event list holds the
// message alone. With both folders empty the source is reported, which fixes the order of the
// checks. A rename has its own wording for a missing source, and with no mode chosen the run ends
// without a word.
TEST_F(BatchRunTest, ChecksStopTheRunWithTheirMessages) {
    struct Case {
        NameMode mode;
        bool emptySource;
        bool emptyDestination;
        QString message;  // empty: no message at all
    };
    const QList<Case> cases = {
        {NameMode::Dummy, true, false, QStringLiteral("作成元フォルダを指定してください")},
        {NameMode::Dummy, true, true, QStringLiteral("作成元フォルダを指定してください")},
        {NameMode::Dummy, false, true, QStringLiteral("保存先フォルダを指定してください")},
        {NameMode::Rename, true, false, QStringLiteral("リネーム元フォルダを選択してください")},
        {NameMode::None, false, false, QString()},
    };
    source.addFile(QStringLiteral("keep.doc"));
    for (const Case& c : cases) {
        window.setMode(c.mode);
        window.form.sourceFolder = c.emptySource ? QString() : source.path();
        window.form.destinationFolder = c.emptyDestination ? QString() : destination.path();
        journal.events.clear();
        messages.shown.clear();
        run.run(window);
        if (c.message.isEmpty()) {
            EXPECT_TRUE(journal.events.isEmpty());
        } else {
            EXPECT_EQ(journal.events, QStringList{QStringLiteral("message")});
            ASSERT_EQ(messages.shown.size(), 1);
            EXPECT_EQ(messages.shown[0].text, c.message);
            EXPECT_EQ(messages.shown[0].icon, MessageIcon::None);
            // An unset title differs from an empty one: these early messages leave the title to
            // the message box, while the closing message of a run sets its own.
            EXPECT_FALSE(messages.shown[0].title.has_value());
        }
        EXPECT_TRUE(destination.entries().isEmpty());
        EXPECT_EQ(source.entries(), QStringList{QStringLiteral("keep.doc")});
    }
}

// A rename works inside the source folder, so an empty destination must not stop it, though it
// stops a dummy run. The date added to the name is the file's modification time, with month and
// day unpadded: 20 May 2002 gives report_2002年5月20日.doc.
TEST_F(BatchRunTest, RenameInPlaceWithTheDateAndNoDestination) {
    const QString path = source.addFile(QStringLiteral("report.doc"));
    setModified(path, QDateTime(QDate(2002, 5, 20), QTime(9, 15)));
    window.setMode(NameMode::Rename);
    window.form.destinationFolder.clear();
    window.form.addDate = 1;
    run.run(window);
    EXPECT_EQ(source.entries(), QStringList{QStringLiteral("report_2002年5月20日.doc")});
    EXPECT_EQ(journal.events.first(), QStringLiteral("open Dialog1"));
    EXPECT_EQ(messages.shown.last().text, QStringLiteral("リネーム完了！"));
    EXPECT_EQ(messages.shown.last().title, QStringLiteral("リネーム"));
}

// With no option set, each new name equals the old one. That must count neither as a clash with an
// existing file nor as a skip, or the plain closing message would give way to one with counts. The
// name "notes." checks that a dot with nothing after it survives being taken apart and put
// together again.
TEST_F(BatchRunTest, RenameToTheSameNameIsAHarmlessNoOp) {
    source.addFile(QStringLiteral("a.doc"), "A");
    source.addFile(QStringLiteral("notes."), "N");
    window.setMode(NameMode::Rename);
    run.run(window);
    EXPECT_EQ(source.entries(), (QStringList{QStringLiteral("a.doc"), QStringLiteral("notes.")}));
    EXPECT_EQ(messages.shown.last().text, QStringLiteral("リネーム完了！"));
}

TEST_F(BatchRunTest, HiddenFilesAndFoldersAreLeftAlone) {
    source.addFile(QStringLiteral(".hidden.doc"));
    source.addFile(QStringLiteral("seen.doc"));
    QDir(source.path()).mkdir(QStringLiteral("sub.folder"));
    run.run(window);
    EXPECT_EQ(destination.entries(), QStringList{QStringLiteral("seen.txt")});
    window.setMode(NameMode::Rename);
    window.form.addHead = 1;
    window.form.head = QStringLiteral("R");
    run.run(window);
    EXPECT_EQ(source.entries(),
              (QStringList{QStringLiteral(".hidden.doc"), QStringLiteral("R_seen.doc"),
                           QStringLiteral("sub.folder")}));
}

TEST_F(BatchRunTest, OptionChangedDuringAYieldAppliesFromTheNextFile) {
    for (const char* name : {"f0.doc", "f1.doc", "f2.doc", "f3.doc"})
        source.addFile(QString::fromLatin1(name));
    // Runs after f0 and f1 are done and before f2. The form is read again from there, for names as
    // well as content, and what was already written keeps its old name and bytes.
    events.atIndex[2] = [this] {
        window.form.addHead = 1;
        window.form.head = QStringLiteral("D");
        window.form.comment = QStringLiteral("later");
    };
    run.run(window);
    EXPECT_EQ(destination.entries(),
              (QStringList{QStringLiteral("D_f2.txt"), QStringLiteral("D_f3.txt"),
                           QStringLiteral("f0.txt"), QStringLiteral("f1.txt")}));
    EXPECT_EQ(destination.read(QStringLiteral("f1.txt")), QByteArray("\r\n"));
    EXPECT_EQ(destination.read(QStringLiteral("D_f2.txt")), QByteArray("later\r\n"));
}

// Planned again after the yield, a.xls still shares its name with a.doc, which ran before:
// a.doc's dummy is not replaced by the later one.
TEST_F(BatchRunTest, ANameTakenBeforeAChangeStaysTakenAfterIt) {
    // The file a.e.doc is there for its place in the listing: it puts a.xls at index 2, right
    // behind a yield. It also shows that only the part after the last dot is exchanged, giving
    // a.e.txt.
    for (const char* name : {"a.doc", "a.e.doc", "a.xls"})
        source.addFile(QString::fromLatin1(name));
    window.form.comment = QStringLiteral("first");
    events.atIndex[2] = [this] { window.form.comment = QStringLiteral("second"); };
    run.run(window);
    EXPECT_EQ(destination.entries(),
              (QStringList{QStringLiteral("a.e.txt"), QStringLiteral("a.txt")}));
    EXPECT_EQ(destination.read(QStringLiteral("a.txt")), QByteArray("first\r\n"));
    const QString text = messages.shown.last().text;
    EXPECT_TRUE(text.contains(QStringLiteral("a.xls：ほかのファイルと同じ名前になります")));
    EXPECT_TRUE(text.contains(QStringLiteral("完了 2 件、失敗 0 件、スキップ 1 件")));
}

// A rename chain planned again: the rows left are judged against the folder as it is now.
TEST_F(BatchRunTest, ARenamePlannedAgainMeetsTheFolderAsItIsNow) {
    // Each file holds its own original name as content, so a later read tells which file ended up
    // under a name.
    for (const char* name : {"a.doc", "b.doc", "c.doc", "Y_c.doc"})
        source.addFile(QString::fromLatin1(name), name);
    window.setMode(NameMode::Rename);
    window.form.addHead = 1;
    window.form.head = QStringLiteral("X");
    events.atIndex[2] = [this] { window.form.head = QStringLiteral("Y"); };
    run.run(window);
    // Y_c.doc is renamed to Y_Y_c.doc before c.doc takes its name.
    EXPECT_EQ(source.entries(),
              (QStringList{QStringLiteral("X_a.doc"), QStringLiteral("X_b.doc"),
                           QStringLiteral("Y_Y_c.doc"), QStringLiteral("Y_c.doc")}));
    // The name Y_c.doc existed before and after the run; the content proves that it now belongs to
    // the former c.doc.
    EXPECT_EQ(source.read(QStringLiteral("Y_c.doc")), QByteArray("c.doc"));
    EXPECT_EQ(messages.shown.last().text, QStringLiteral("リネーム完了！"));
}

// The cancel arrives in the yield before the file at that index, so the index equals the number of
// files written: 0 writes nothing, 2 writes f0 and f1, and 4 writes f0 to f3. Files already
// written stay, and the closing message is the same as for a full run.
TEST_F(BatchRunTest, CancelStopsBeforeTheNextFile) {
    struct Case {
        qint64 cancelAt;
        QStringList written;
    };
    const QList<Case> cases = {
        {0, {}},
        {2, {QStringLiteral("f0.txt"), QStringLiteral("f1.txt")}},
        {4,
         {QStringLiteral("f0.txt"), QStringLiteral("f1.txt"), QStringLiteral("f2.txt"),
          QStringLiteral("f3.txt")}},
    };
    for (int i = 0; i < 6; ++i) source.addFile(QStringLiteral("f%1.doc").arg(i));
    for (const Case& c : cases) {
        // A fresh target for each case, so the entries show this run's files and not those of an
        // earlier case.
        TempFolder target;
        window.form.destinationFolder = target.path();
        events.atIndex.clear();
        // Twice is the same as once.
        events.atIndex[c.cancelAt] = [this] {
            journal.onCancel();
            journal.onCancel();
        };
        messages.shown.clear();
        run.run(window);
        EXPECT_EQ(target.entries(), c.written) << "cancel at " << c.cancelAt;
        ASSERT_EQ(messages.shown.size(), 1);
        EXPECT_EQ(messages.shown[0].text, QStringLiteral("ダミー作成完了！"));
    }
    // A cancel belongs to its run: the next one processes every file.
    events.atIndex.clear();
    TempFolder target;
    window.form.destinationFolder = target.path();
    run.run(window);
    EXPECT_EQ(target.entries().size(), 6);
}

// The yield lets the user press the button again while a run is under way. The inner call must
// return without opening a window or showing a message, and the outer run must still finish and
// clear its running state.
TEST_F(BatchRunTest, CreateDuringAYieldIsIgnored) {
    source.addFile(QStringLiteral("only.doc"));
    events.atIndex[0] = [this] { run.run(window); };
    run.run(window);
    EXPECT_EQ(journal.events.count(QStringLiteral("open Dialog")), 1);
    EXPECT_EQ(messages.shown.size(), 1);
    EXPECT_FALSE(run.isRunning());
}

// Abandoning differs from cancelling in that no closing message is shown. The progress window is
// still closed, and the dummies made before index 2 stay.
TEST_F(BatchRunTest, AbandonEndsTheRunWithoutAMessage) {
    for (int i = 0; i < 4; ++i) source.addFile(QStringLiteral("f%1.doc").arg(i));
    events.atIndex[2] = [this] { run.abandon(); };
    run.run(window);
    EXPECT_EQ(destination.entries(),
              (QStringList{QStringLiteral("f0.txt"), QStringLiteral("f1.txt")}));
    EXPECT_TRUE(messages.shown.isEmpty());
    EXPECT_EQ(journal.events.last(), QStringLiteral("close"));
}

// The path is not empty, so it passes the form's checks and fails when the folder is to be listed.
// The message therefore carries a warning icon and the path, unlike the plain prompts for an empty
// field.
TEST_F(BatchRunTest, MissingSourceFolderEndsBeforeTheProgressWindow) {
    window.form.sourceFolder = source.filePath(QStringLiteral("gone"));
    run.run(window);
    EXPECT_EQ(journal.events, QStringList{QStringLiteral("message")});
    EXPECT_EQ(messages.shown[0].icon, MessageIcon::Warning);
    EXPECT_TRUE(messages.shown[0].text.contains(window.form.sourceFolder));
}

TEST_F(BatchRunTest, FailuresAreReportedAndTheRunGoesOn) {
    for (const char* name : {"a.doc", "b.doc", "c.doc", "d.doc"})
        source.addFile(QString::fromLatin1(name));

    // A destination that cannot be written: every file fails, the run goes through.
    window.form.destinationFolder = destination.filePath(QStringLiteral("missing"));
    run.run(window);
    // Index 3 is the last of four files, so reaching it shows that no failure cut the run short.
    EXPECT_EQ(journal.events.count(QStringLiteral("value 3")), 1);
    const MessageRequest unwritable = messages.shown.last();
    EXPECT_EQ(unwritable.icon, MessageIcon::Warning);
    EXPECT_EQ(unwritable.title, QStringLiteral("作成完了"));
    EXPECT_TRUE(unwritable.text.contains(QStringLiteral("完了 0 件、失敗 4 件、スキップ 0 件")));
    EXPECT_TRUE(unwritable.text.contains(QStringLiteral("d.doc：")));

    // A file removed during a yield fails alone.
    window.form.destinationFolder = destination.path();
    // The listing still holds c.doc when the file disappears. A dummy takes nothing from its
    // source's content, yet none is made for a source that is gone; d.doc, behind it, is handled
    // as usual.
    events.atIndex[2] = [this] { QFile::remove(source.filePath(QStringLiteral("c.doc"))); };
    run.run(window);
    EXPECT_EQ(destination.entries(), (QStringList{QStringLiteral("a.txt"), QStringLiteral("b.txt"),
                                                  QStringLiteral("d.txt")}));
    EXPECT_TRUE(messages.shown.last().text.contains(
        QStringLiteral("c.doc：ファイルまたはフォルダが見つかりません")));
}

// A file system that refuses one name as a FAT drive refuses a ":".
class RefusingFileSystem : public RecordingFileSystem {
public:
    FileError createFile(const FilePath& path, const QByteArray& content) override {
        // Compares the bare name, so the refusal does not depend on the folder. The error is built
        // from an errno value, as a real system call would deliver it.
        if (path.name == u"b.txt") return fromErrno(EINVAL);
        return RecordingFileSystem::createFile(path, content);
    }
};

// For an error without wording of its own the message puts the system's text in brackets. The
// expected text is fetched from strerror here, since it depends on the C library and the locale.
TEST_F(BatchRunTest, AFailureTheProgramDoesNotWordShowsTheSystemsText) {
    source.addFile(QStringLiteral("a.doc"));
    source.addFile(QStringLiteral("b.doc"));
    RefusingFileSystem refusing;
    BatchRun refused(
        BatchServices{progress, messages, events, refusing, journals, japaneseDateFormats()});
    refused.run(window);
    const QString text = messages.shown.last().text;
    EXPECT_TRUE(text.contains(QStringLiteral("b.doc：処理できませんでした（%1）")
                                  .arg(QString::fromLocal8Bit(std::strerror(EINVAL)))))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("完了 1 件、失敗 1 件、スキップ 0 件")));
}

TEST_F(BatchRunTest, RenameNeverReplacesATakenNameAndOrdersAChain) {
    source.addFile(QStringLiteral("a.doc"), "first");
    QDir(source.path()).mkdir(QStringLiteral("X_a.doc"));
    source.addFile(QStringLiteral("b.doc"), "b");
    source.addFile(QStringLiteral("X_b.doc"), "x");
    window.setMode(NameMode::Rename);
    window.form.addHead = 1;
    window.form.head = QStringLiteral("X");
    run.run(window);
    // A folder keeps its name; X_b.doc moves away before b.doc takes its name.
    EXPECT_EQ(source.read(QStringLiteral("a.doc")), QByteArray("first"));
    EXPECT_TRUE(QFileInfo(source.filePath(QStringLiteral("X_a.doc"))).isDir());
    EXPECT_EQ(source.read(QStringLiteral("X_b.doc")), QByteArray("b"));
    EXPECT_EQ(source.read(QStringLiteral("X_X_b.doc")), QByteArray("x"));
    const QString text = messages.shown.last().text;
    EXPECT_TRUE(text.contains(
        QStringLiteral("a.doc：新しい名前はほかのファイルやフォルダに使われています")));
    EXPECT_TRUE(text.contains(QStringLiteral("完了 2 件、失敗 0 件、スキップ 1 件")));
}

TEST_F(BatchRunTest, DummyNeverReplacesAFileOfTheSourceListing) {
    source.addFile(QStringLiteral("notes.txt"), "precious");
    source.addFile(QStringLiteral("photo.jpg"), "jpeg");
    window.form.destinationFolder = source.path() + u'/';
    window.form.comment = QStringLiteral("stub");
    run.run(window);
    EXPECT_EQ(source.read(QStringLiteral("notes.txt")), QByteArray("precious"));
    EXPECT_EQ(source.read(QStringLiteral("photo.txt")), QByteArray("stub\r\n"));
    EXPECT_TRUE(
        messages.shown.last().text.contains(QStringLiteral("完了 1 件、失敗 0 件、スキップ 1 件")));
}

// The head becomes part of the new name, so "../x" turns a.doc into ../x_a.txt, one folder up. A
// name with a separator in it is skipped in either mode, whether it climbs out or points into a
// subfolder.
TEST_F(BatchRunTest, NamesThatLeaveTheFolderAreRefused) {
    source.addFile(QStringLiteral("a.doc"));
    const QList<std::pair<QString, NameMode>> cases = {
        {QStringLiteral("../x"), NameMode::Dummy},
        {QStringLiteral("../x"), NameMode::Rename},
        {QStringLiteral("sub/x"), NameMode::Dummy},
    };
    for (const auto& [head, mode] : cases) {
        window.setMode(mode);
        window.form.addHead = 1;
        window.form.head = head;
        run.run(window);
        EXPECT_TRUE(messages.shown.last().text.contains(QStringLiteral("スキップ 1 件")));
    }
    EXPECT_TRUE(destination.entries().isEmpty());
    EXPECT_EQ(source.entries(), QStringList{QStringLiteral("a.doc")});
    // Looks in the parent of the source folder, where a name with "../" in it would lead.
    EXPECT_FALSE(QFile::exists(QFileInfo(source.path()).dir().filePath(QStringLiteral("x_a.txt"))));
}

// A name with no dot is all base and has no extension: the dummy gets .txt added, and a rename
// puts the head in front without adding a dot at the end.
TEST_F(BatchRunTest, ANameWithoutADotIsItsWholeBaseName) {
    source.addFile(QStringLiteral("README"));
    source.addFile(QStringLiteral("Makefile"));
    run.run(window);
    EXPECT_EQ(destination.entries(),
              (QStringList{QStringLiteral("Makefile.txt"), QStringLiteral("README.txt")}));
    window.setMode(NameMode::Rename);
    window.form.addHead = 1;
    window.form.head = QStringLiteral("H");
    run.run(window);
    EXPECT_EQ(source.entries(),
              (QStringList{QStringLiteral("H_Makefile"), QStringLiteral("H_README")}));
}

// The empty destination was ruled out at the start, but the form can change during a yield, so the
// check has to hold for each later file too. Here it is reported against c.doc with its own
// reason, and the two dummies made before stay where they are.
TEST_F(BatchRunTest, DestinationEmptiedDuringARunWritesNothingElsewhere) {
    for (const char* name : {"a.doc", "b.doc", "c.doc"}) source.addFile(QString::fromLatin1(name));
    events.atIndex[2] = [this] { window.form.destinationFolder.clear(); };
    run.run(window);
    EXPECT_EQ(destination.entries(),
              (QStringList{QStringLiteral("a.txt"), QStringLiteral("b.txt")}));
    EXPECT_TRUE(messages.shown.last().text.contains(
        QStringLiteral("c.doc：保存先フォルダが指定されていません")));
}

TEST_F(BatchRunTest, MoreThan32767FilesAreAllProcessed) {
    // Three more than 32767, the largest signed 16-bit number, so an index or a count kept in 16
    // bits would overflow before the end. The last index is 32769.
    constexpr int kFiles = 32770;
    // Opening for writing creates the empty file, and the temporary QFile closes it at the end of
    // the statement, so thousands of open handles do not pile up.
    for (int i = 0; i < kFiles; ++i)
        QFile(source.filePath(QStringLiteral("f%1").arg(i, 5, 10, QLatin1Char('0')) +
                              QStringLiteral(".doc")))
            .open(QIODevice::WriteOnly);
    run.run(window);
    EXPECT_EQ(destination.entries().size(), kFiles);
    EXPECT_TRUE(journal.events.contains(QStringLiteral("max %1").arg(kFiles - 1)));
    EXPECT_TRUE(journal.events.contains(QStringLiteral("value %1").arg(kFiles - 1)));
    EXPECT_EQ(messages.shown.last().text, QStringLiteral("ダミー作成完了！"));
}

}  // namespace

// --- What becomes of whatever already stands at a target name ----------------------------

namespace {

// Tells a file left alone from one replaced by another file of the same name, which has a
// different inode. lstat looks at a link itself and not at its target. A path that cannot be read
// gives 0, so compare the result only for files known to exist.
ino_t inodeOf(const QString& path) {
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_ino : 0;
}

}  // namespace

// Each target is taken by something that must not be replaced, and each source is skipped with the
// reason that fits. A link counts as a link even when it leads to a folder, and the file behind
// link.txt must keep its bytes, which a write through the link would have changed.
TEST_F(BatchRunTest, WhatIsNoRegularFileAtATargetIsSkippedWithItsReason) {
    TempFolder outside;
    const QString precious = outside.addFile(QStringLiteral("precious.txt"), "keep");
    QDir(destination.path()).mkdir(QStringLiteral("folder.txt"));
    QDir(outside.path()).mkdir(QStringLiteral("sub"));
    QFile::link(precious, destination.filePath(QStringLiteral("link.txt")));
    QFile::link(outside.filePath(QStringLiteral("sub")),
                destination.filePath(QStringLiteral("folderlink.txt")));
    // Opening a pipe that nobody else has open can block, so the kind of the target has to be
    // known before it is opened; otherwise the run could hang here.
    ASSERT_EQ(
        ::mkfifo(QFile::encodeName(destination.filePath(QStringLiteral("pipe.txt"))).constData(),
                 0666),
        0);
    // Sparse, so the test costs no disk; no dummy is ever that big.
    QFile big(destination.filePath(QStringLiteral("big.txt")));
    // 16 << 20 is 16,777,216 bytes, and one more puts the file just past the 16 MB that the reason
    // text names.
    ASSERT_TRUE(big.open(QIODevice::WriteOnly) && big.resize((qint64(16) << 20) + 1));
    big.close();
    const QList<std::pair<const char*, const char*>> cases = {
        {"folder", "同じ名前のフォルダがあります"},
        {"link", "同じ名前のリンクがあります"},
        {"folderlink", "同じ名前のリンクがあります"},
        {"pipe", "同じ名前の特殊なファイル（パイプなど）があります"},
        {"big", "同じ名前の大きなファイル（16 MB超）は置き換えません"},
    };
    for (const auto& [base, reason] : cases) source.addFile(QString::fromLatin1(base) + u".doc");
    window.form.comment = QStringLiteral("dummy");
    run.run(window);
    const QString text = messages.shown.last().text;
    for (const auto& [base, reason] : cases)
        EXPECT_TRUE(text.contains(QString::fromLatin1(base) + QStringLiteral(".doc：") +
                                  QString::fromUtf8(reason)))
            << base;
    EXPECT_TRUE(text.contains(QStringLiteral("完了 0 件、失敗 0 件、スキップ 5 件")));
    EXPECT_EQ(outside.read(QStringLiteral("precious.txt")), QByteArray("keep"));
    EXPECT_EQ(QFileInfo(big.fileName()).size(), (qint64(16) << 20) + 1);
    EXPECT_TRUE(QFileInfo(destination.filePath(QStringLiteral("folder.txt"))).isDir());
}

// The old content is far longer than the seven bytes of the dummy, so a write over it that did not
// cut the file would leave old bytes behind. The single entry in the folder shows that no
// temporary file remains, and the journal must give back all 50,000 old bytes for an undo.
TEST_F(BatchRunTest, AnExistingFileIsReplacedWholeAfterItsBytesAreJournaled) {
    const QByteArray own(50000, 'r');
    destination.addFile(QStringLiteral("report.txt"), own);
    source.addFile(QStringLiteral("report.doc"));
    window.form.comment = QStringLiteral("dummy");
    run.run(window);
    EXPECT_EQ(destination.read(QStringLiteral("report.txt")), QByteArray("dummy\r\n"));
    EXPECT_EQ(destination.entries(), QStringList{QStringLiteral("report.txt")});
    const QList<JournalRun> runs = journals.runs();
    ASSERT_EQ(runs.size(), 1);
    JournalStore::OpenFailure failure = JournalStore::OpenFailure::None;
    // This local name hides the fixture's event list for the rest of the test.
    const std::unique_ptr<JournalStore::Undoing> journal =
        journals.openForUndo(runs[0].id, &failure);
    ASSERT_TRUE(journal && journal->run().steps.size() == 1);
    const JournalStep& step = journal->run().steps[0];
    EXPECT_EQ(step.kind, JournalStep::Kind::Replace);
    EXPECT_EQ(journal->oldContent(step), own);
}

// Logs when the journal is made durable and when a replacement is put in place, and lets the
// user change one target while its replacement waits.
class OrderLog {
public:
    // One list for both wrappers below, since the order between a sync and a commit can be seen
    // only if they write to the same place.
    QStringList events;
};

// Wraps a real store, so the run keeps a working journal while the log sees its syncs.
class LoggedJournals : public RunJournals {
public:
    LoggedJournals(RunJournals& journals, OrderLog& log) : m_journals(journals), m_log(log) {}
    std::unique_ptr<RunJournal> begin(NameMode mode, const QString& source,
                                      const QString& destination, QString* error) override {
        std::unique_ptr<RunJournal> journal = m_journals.begin(mode, source, destination, error);
        // A null journal is passed on as null, so the run meets the same failure, with its error
        // text, as it would without the wrapper.
        return journal ? std::make_unique<Logged>(std::move(journal), m_log) : nullptr;
    }

private:
    // Forwards every call unchanged and adds an entry to the log for makeDurable alone.
    class Logged : public RunJournal {
    public:
        Logged(std::unique_ptr<RunJournal> journal, OrderLog& log)
            : m_journal(std::move(journal)), m_log(log) {}
        bool willCreate(const QString& f, const QString& n, const QByteArray& c) override {
            return m_journal->willCreate(f, n, c);
        }
        bool willReplace(const QString& f, const QString& n, const QString& t,
                         std::optional<qint64> m, const QByteArray& o,
                         const QByteArray& c) override {
            return m_journal->willReplace(f, n, t, m, o, c);
        }
        bool didNotHappen(const QString& f, const QString& n) override {
            return m_journal->didNotHappen(f, n);
        }
        bool willRename(const QString& f, const QString& a, const QString& b) override {
            return m_journal->willRename(f, a, b);
        }
        bool willMakeFolder(const QString& f, const QString& n) override {
            return m_journal->willMakeFolder(f, n);
        }
        bool makeDurable() override {
            // Logged before the call is passed on, so the entry marks a sync that was asked for,
            // whether or not it succeeds.
            m_log.events << QStringLiteral("durable");
            return m_journal->makeDurable();
        }
        QString temporaryName() override { return m_journal->temporaryName(); }
        void finish() override { m_journal->finish(); }

    private:
        std::unique_ptr<RunJournal> m_journal;
        OrderLog& m_log;
    };

    RunJournals& m_journals;
    OrderLog& m_log;
};

class ChangingFileSystem : public RecordingFileSystem {
public:
    explicit ChangingFileSystem(OrderLog& log) : m_log(log) {}
    // The replacement is written first and the target changed afterwards, so the user's edit to
    // b.txt falls between the writing of the temporary file and its commit. The edit goes to the
    // target and not to the temporary file, and the base class's result is returned as it was.
    FileError writeReplacement(const FilePath& path, const QString& temporaryName,
                               const QByteArray& content) override {
        const FileError error = RecordingFileSystem::writeReplacement(path, temporaryName, content);
        if (path.name == u"b.txt") {
            QFile file(path.joined());
            // Append keeps the existing text; WriteOnly alone would empty the file first.
            file.open(QIODevice::WriteOnly | QIODevice::Append);
            file.write(" and the user's new line");
        }
        return error;
    }
    FileError commitReplacement(const FilePath& path, const QString& temporaryName,
                                const Entry& before) override {
        // Logged before the base class decides, so a commit that ends up being refused, like the
        // one of b.txt, still appears in the order.
        m_log.events << u"commit "_qs + path.name;
        return RecordingFileSystem::commitReplacement(path, temporaryName, before);
    }

private:
    OrderLog& m_log;
};

// Replaced files go in place only once the journal holding their old bytes is on the disk,
// one sync for them all, and a target changed while its replacement waited stays as it is.
TEST_F(BatchRunTest, ReplacementsFollowOneSyncOfTheJournalAndSpareAChangedTarget) {
    for (const char* name : {"a", "b", "c"}) {
        source.addFile(QString::fromLatin1(name) + u".doc"_qs);
        destination.addFile(QString::fromLatin1(name) + u".txt"_qs, "the user's");
    }
    // The dummies differ from the text in the three targets, so all of them need replacing and
    // none passes as already there.
    window.form.comment = QStringLiteral("dummy");
    OrderLog log;
    LoggedJournals logged(journals, log);
    ChangingFileSystem changing(log);
    BatchRun grouped(
        BatchServices{progress, messages, events, changing, logged, japaneseDateFormats()});
    // One target that had to be spared is enough for Incomplete, even though a.txt and c.txt were
    // replaced.
    EXPECT_EQ(grouped.run(window), RunOutcome::Incomplete);
    EXPECT_EQ(log.events, (QStringList{u"durable"_qs, u"commit a.txt"_qs, u"commit b.txt"_qs,
                                       u"commit c.txt"_qs}));
    EXPECT_EQ(destination.read(u"a.txt"_qs), "dummy\r\n");
    EXPECT_EQ(destination.read(u"b.txt"_qs), "the user's and the user's new line");
    EXPECT_EQ(destination.read(u"c.txt"_qs), "dummy\r\n");
    // No temporary file is left behind, not even the one written for b.txt and then not used.
    EXPECT_EQ(destination.entries(), (QStringList{u"a.txt"_qs, u"b.txt"_qs, u"c.txt"_qs}));
    EXPECT_TRUE(messages.shown.last().text.contains(u"b.doc："_qs))
        << messages.shown.last().text.toStdString();
}

// Two signs are checked, because each misses one way of writing: a rewrite in place keeps the
// inode but moves the time, and a replacement through a new file changes the inode.
TEST_F(BatchRunTest, ADummyThatIsAlreadyThereIsNotWrittenAgain) {
    source.addFile(QStringLiteral("a.doc"));
    window.form.comment = QStringLiteral("same");
    run.run(window);
    const QString dummy = destination.filePath(QStringLiteral("a.txt"));
    const ino_t first = inodeOf(dummy);
    const QDateTime written = QFileInfo(dummy).lastModified();
    // Moves the time back an hour, so a second write would show even if it came within the same
    // clock tick as the first.
    setModified(dummy, written.addSecs(-3600));
    run.run(window);
    EXPECT_EQ(inodeOf(dummy), first);
    EXPECT_EQ(QFileInfo(dummy).lastModified(), written.addSecs(-3600));
    EXPECT_EQ(messages.shown.last().text, QStringLiteral("ダミー作成完了！"));
    // The second run changed nothing, so it has nothing to undo.
    EXPECT_EQ(journals.runs().size(), 1);
}

// In the first run the head "." with an empty separator turns a.doc into .a.txt, a hidden file
// that the listing does not contain. It is spared all the same, so in the source folder the check
// has to look at the folder itself and not just at the listed names.
TEST_F(BatchRunTest, InTheSourceFolderNothingThatExistsIsReplaced) {
    source.addFile(QStringLiteral("a.doc"));
    source.addFile(QStringLiteral(".a.txt"), "hidden and unlisted");
    source.addFile(QStringLiteral("notes.txt"), "listed");
    source.addFile(QStringLiteral("photo.doc"));
    source.addFile(QStringLiteral("Photo.TXT"), "listed, other case");
    window.form.destinationFolder = source.path();
    window.form.addHead = 1;
    window.form.head = QStringLiteral(".");
    window.form.separator.clear();
    window.form.comment = QStringLiteral("dummy");
    run.run(window);
    EXPECT_EQ(source.read(QStringLiteral(".a.txt")), QByteArray("hidden and unlisted"));
    // Without the head, a.doc, photo.doc and Photo.TXT give a.txt, photo.txt and Photo.txt, three
    // new files, while notes.txt would meet itself. That accounts for the three done and one
    // skipped below.
    window.form.addHead = 0;
    run.run(window);
    EXPECT_EQ(source.read(QStringLiteral("notes.txt")), QByteArray("listed"));
    // This file system keeps names of another letter case apart: the dummy is a file of its
    // own. The folding case is the fixture table's.
    EXPECT_EQ(source.read(QStringLiteral("Photo.TXT")), QByteArray("listed, other case"));
    EXPECT_EQ(source.read(QStringLiteral("photo.txt")), QByteArray("dummy\r\n"));
    const QString text = messages.shown.last().text;
    EXPECT_TRUE(
        text.contains(QStringLiteral("notes.txt：作成元フォルダに同じ名前のファイルがあります")));
    EXPECT_TRUE(text.contains(QStringLiteral("完了 3 件、失敗 0 件、スキップ 1 件")));
}

// The journal shares the disk, so a full disk stops the run before it touches anything; how
// the dummy writes themselves fail whole is the file system's own test.
TEST_F(BatchRunTest, AFullDiskChangesNothing) {
    source.addFile(QStringLiteral("new.doc"));
    source.addFile(QStringLiteral("old.doc"));
    destination.addFile(QStringLiteral("old.txt"), "old");
    window.form.comment = QStringLiteral("longer than the disk has room for");
    {
        // The limit object lives for the run alone; the block ends before the folder and the
        // journal are checked.
        const FileSizeLimit full(8);
        run.run(window);
    }
    EXPECT_EQ(destination.entries(), QStringList{QStringLiteral("old.txt")});
    EXPECT_EQ(destination.read(QStringLiteral("old.txt")), QByteArray("old"));
    EXPECT_TRUE(
        messages.shown.last().text.contains(QStringLiteral("ディスクの空き容量が足りません")));
    // A run stopped at its journal leaves no entry behind, so the user is not offered an undo of
    // something that did not happen.
    EXPECT_TRUE(journals.runs().isEmpty());
}

// A rename call moves folders and links as readily as files, so the system would not object here.
// The run has to look at what stands under the name just before it renames, because the listing
// was made when c.doc and d.doc were still files.
TEST_F(BatchRunTest, RenameSkipsWhatIsNoLongerAFile) {
    TempFolder outside;
    for (const char* name : {"a.doc", "b.doc", "c.doc", "d.doc"})
        source.addFile(QString::fromLatin1(name));
    window.setMode(NameMode::Rename);
    window.form.addHead = 1;
    window.form.head = QStringLiteral("R");
    events.atIndex[2] = [&] {
        QFile::remove(source.filePath(QStringLiteral("c.doc")));
        QDir(source.path()).mkdir(QStringLiteral("c.doc"));
        QFile::remove(source.filePath(QStringLiteral("d.doc")));
        QFile::link(outside.path(), source.filePath(QStringLiteral("d.doc")));
    };
    run.run(window);
    EXPECT_EQ(source.entries(), (QStringList{QStringLiteral("R_a.doc"), QStringLiteral("R_b.doc"),
                                             QStringLiteral("c.doc"), QStringLiteral("d.doc")}));
    const QString text = messages.shown.last().text;
    EXPECT_TRUE(text.contains(QStringLiteral("c.doc：通常のファイルではなくなっています")));
    EXPECT_TRUE(text.contains(QStringLiteral("d.doc：通常のファイルではなくなっています")));
}

// Run again as an unprivileged user, whom the folder's mode binds.
TEST_F(BatchRunTest, AJournalThatCannotBeWrittenStopsTheRunBeforeItsFirstFileReadOnly) {
    source.addFile(QStringLiteral("a.doc"));
    TempFolder readOnly;
    const ReadOnlyFolder locked(readOnly.path());
    // The journal folder would lie beneath a plain file, which cannot work for any user, root
    // included. The file is itself part of the source listing, so two sources must come through
    // without a dummy.
    const QString blockedByAFile = source.addFile(QStringLiteral("plain")) + u"/runs";
    for (const QString& folder : QStringList{blockedByAFile, readOnly.path() + u"/runs"}) {
        // Where the mode does not bind the user, the folder can be written to and the case would
        // prove nothing, so it is left out.
        if (folder.startsWith(readOnly.path()) && locked.writable()) continue;
        SCOPED_TRACE(folder.toStdString());
        JournalStore unwritable(folder);
        BatchRun blocked(
            BatchServices{progress, messages, events, files, unwritable, japaneseDateFormats()});
        journal.events.clear();
        blocked.run(window);
        EXPECT_TRUE(destination.entries().isEmpty());
        // The journal is opened before the progress window, so a failure there shows one message
        // and nothing else.
        EXPECT_EQ(journal.events, QStringList{QStringLiteral("message")});
        EXPECT_TRUE(messages.shown.last().text.startsWith(
            QStringLiteral("実行の記録を書き込めないため、何も変更していません。")));
        // The same refusal has to hold for renames: a.doc must keep its name.
        window.setMode(NameMode::Rename);
        blocked.run(window);
        EXPECT_TRUE(source.exists(QStringLiteral("a.doc")));
        // Puts the mode back for the next folder in the loop, whose first run expects a dummy run.
        window.setMode(NameMode::Dummy);
    }
}

// 作成 counts a file as the list and 実行 do: a name too long for the destination is skipped,
// and a replaced file is done, counted and named as replaced.
TEST_F(BatchRunTest, ATooLongNameIsSkippedAndAReplacedFileIsNamed) {
    // Each あ takes three bytes in UTF-8, so 84 of them make 252. With ".d" the source has 254
    // bytes and fits the usual limit of 255, while ".txt" brings the dummy to 256, one too many.
    source.addFile(QString(84, u'あ') + QStringLiteral(".d"));  // its dummy's name: 256 bytes
    source.addFile(QStringLiteral("report.doc"));
    source.addFile(QStringLiteral("fresh.doc"));
    destination.addFile(QStringLiteral("report.txt"), "the user's own");
    run.run(window);
    // A reference into the list of messages: read it before the next run, whose own message may
    // move the list's storage.
    const MessageRequest& message = messages.shown.last();
    // The two done are fresh.txt, newly made, and report.txt, replaced. The second line counts the
    // replaced ones as a part of the done, not in addition to them.
    EXPECT_TRUE(
        message.text.contains(u"完了 2 件、失敗 0 件、スキップ 1 件\n（完了のうち置き換え 1 件）"))
        << message.text.toStdString();
    EXPECT_TRUE(message.text.contains(u".d：新しい名前が長すぎます"));
    EXPECT_TRUE(message.details.endsWith(u"\nreport.doc：置き換え\n"))
        << message.details.toStdString();

    // Made again with the same bytes, nothing is replaced and the message is the plain one.
    QFile::remove(source.filePath(QString(84, u'あ') + QStringLiteral(".d")));
    // The long name had to go first, since its skip would have brought back the message with
    // counts. Both remaining dummies already hold the right bytes, so nothing is replaced and the
    // details stay empty.
    run.run(window);
    EXPECT_EQ(messages.shown.last().text, u"ダミー作成完了！");
    EXPECT_TRUE(messages.shown.last().details.isEmpty());
}
