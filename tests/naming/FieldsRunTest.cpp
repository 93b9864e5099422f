// Stubs that hold their own file's values: a catalogue of a tree with paths, sizes, dates and
// hashes, checked against the files themselves, and runs that read each file whole.

#include "naming/BatchPlan.h"
#include "naming/SourceTree.h"
#include "tests/support/RecordingFileSystem.h"
#include "tests/support/RunHarness.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <ctime>
#include <map>

namespace {

using namespace Qt::Literals::StringLiterals;

const QString kCatalogue = u"{パス}\t{サイズ}\t{日時}\t{SHA-256}"_s;

void addFile(const QString& path, const QByteArray& bytes, const QDateTime& modified) {
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    ASSERT_TRUE(file.setFileTime(modified, QFileDevice::FileModificationTime));
}

// Every file below folder by its path relative to it.
std::map<QString, QByteArray> filesBelow(const QString& folder) {
    std::map<QString, QByteArray> files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile file(path);
        file.open(QIODevice::ReadOnly);
        files[QDir(folder).relativeFilePath(path)] = file.readAll();
    }
    return files;
}

// What stat says of a file: its size and its last change in local time.
QByteArray statLine(const QString& path) {
    struct stat st {};
    EXPECT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
    std::tm local{};
    localtime_r(&st.st_mtim.tv_sec, &local);
    char date[32];
    std::strftime(date, sizeof date, "%Y-%m-%d %H:%M:%S", &local);
    return QByteArray::number(qint64(st.st_size)) + '\t' + date;
}

class FieldsRunTest : public testing::Test, protected RunHarness {
protected:
    FieldsRunTest() {
        window.form.sourceFolder = source.path();
        window.form.destinationFolder = destination.path();
        window.form.comment = kCatalogue;
        window.form.options.includeSubfolders = true;
        window.form.options.commentFields = true;
    }

    // Files of distinct names, so that no path is a part of another, with sizes and dates
    // of their own.
    void makeFiles(int count, const QString& emojiName = {}) {
        const QDateTime first(QDate(2001, 2, 3), QTime(4, 5, 6));
        for (int i = 0; i < count; ++i) {
            const QString folder = u"d%1/e%2/"_s.arg(i % 7).arg(i % 3);
            const QString name = i == 0 && !emojiName.isEmpty()
                                     ? emojiName
                                     : u"f%1.dat"_s.arg(i, 4, 10, QChar(u'0'));
            QByteArray bytes(i * 37 % 4001, '\0');
            for (qsizetype k = 0; k < bytes.size(); ++k) bytes[k] = char((k * 131 + i) % 251);
            addFile(source.filePath((i % 5 == 0 ? QString() : folder) + name), bytes,
                    first.addSecs(qint64(i) * 86413));
        }
    }

    BatchPlan plan() {
        const QList<ListedFile> listing = gatherSource(files, window.form, NameMode::Dummy,
                                                       japaneseDateFormats(), nullptr, nullptr);
        return planTree(listing, nameOptions(window.form, NameMode::Dummy),
                        stubContent(kCatalogue, {}, true),
                        readDestination(files, destination.path(), source.path()), files);
    }

    TempFolder source;
    TempFolder destination;
};

TEST_F(FieldsRunTest, EveryStubOfATreeSaysWhereItsFileIsHowLargeWhenChangedAndItsHash) {
    const QString emoji = u"smile\U0001F600 100%.dat"_s;
    makeFiles(1000, emoji);
    ASSERT_EQ(run.run(window), RunOutcome::Complete) << lastMessage().toStdString();

    const std::map<QString, QByteArray> sources = filesBelow(source.path());
    const std::map<QString, QByteArray> stubs = filesBelow(destination.path());
    ASSERT_EQ(sources.size(), 1000u);
    ASSERT_EQ(stubs.size(), 1000u);
    int found = 0;
    for (const auto& [path, bytes] : sources) {
        SCOPED_TRACE(path.toStdString());
        // As grep -rlF of the path over the destination lists them; the emoji's path is
        // percent-encoded in its stub and found by that.
        const QByteArray sought = path.contains(emoji) ? QByteArray() : path.toUtf8();
        QStringList holding;
        for (const auto& [stub, content] : stubs) {
            const QByteArray text =
                sought.isEmpty() ? QByteArray::fromPercentEncoding(content) : content;
            if (text.contains(sought.isEmpty() ? path.toUtf8() : sought)) holding << stub;
        }
        ASSERT_EQ(holding.size(), 1) << holding.join(u' ').toStdString();
        const QString stub = holding.first();
        EXPECT_EQ(QFileInfo(stub).path(), QFileInfo(path).path());

        const QByteArray content = stubs.at(stub);
        ASSERT_TRUE(content.endsWith("\r\n"));
        const QList<QByteArray> fields = content.chopped(2).split('\t');
        ASSERT_EQ(fields.size(), 4);
        EXPECT_EQ(QByteArray::fromPercentEncoding(fields[0]), path.toUtf8());
        EXPECT_EQ(fields[1] + '\t' + fields[2], statLine(source.filePath(path)));
        EXPECT_EQ(fields[3], QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
        ++found;
    }
    EXPECT_EQ(found, 1000);

    // The journal kept each stub's own bytes: undo knows every one for the run's.
    EXPECT_EQ(undo.run(journals.runs().first().id), RunOutcome::Complete)
        << lastMessage().toStdString();
    EXPECT_TRUE(filesBelow(destination.path()).empty());
}

// Each stub is compared with its own bytes: a file whose bytes changed, though its size and
// date did not, has its stub replaced, and only that one.
TEST_F(FieldsRunTest, APlanComparesEachStubWithItsOwnBytes) {
    makeFiles(12);
    ASSERT_EQ(run.run(window), RunOutcome::Complete) << lastMessage().toStdString();
    BatchPlan again = plan();
    EXPECT_EQ(again.counts[size_t(Verdict::Unchanged)], 12);

    const QString changed = source.filePath(u"d1/e1/f0001.dat"_s);
    const QDateTime modified = QFileInfo(changed).lastModified();
    QByteArray bytes = source.read(u"d1/e1/f0001.dat"_s);
    bytes[0] = char(bytes[0] ^ 1);
    addFile(changed, bytes, modified);
    again = plan();
    EXPECT_EQ(again.counts[size_t(Verdict::Unchanged)], 11);
    EXPECT_EQ(again.counts[size_t(Verdict::Replaces)], 1);

    ASSERT_EQ(run.run(window), RunOutcome::Complete) << lastMessage().toStdString();
    EXPECT_EQ(plan().counts[size_t(Verdict::Unchanged)], 12);
}

// 中止 is heard while a large file is read, and the bytes are counted as they are read.
TEST_F(FieldsRunTest, StoppingStopsInsideALargeFile) {
    const QDateTime day(QDate(2020, 1, 1), QTime(0, 0));
    addFile(source.filePath(u"a.dat"_s), "small", day);
    addFile(source.filePath(u"b.dat"_s), {}, day);
    ASSERT_TRUE(QFile::resize(source.filePath(u"b.dat"_s), qint64(64) << 20));
    addFile(source.filePath(u"c.dat"_s), "after", day);
    const qint64 total = 5 + (qint64(64) << 20) + 5;
    events.onYield = [this, total](int) {
        if (!progress.bytes.isEmpty() && progress.bytes.last().first > (qint64(8) << 20) &&
            progress.bytes.last().first < total)
            progress.cancel();
    };
    EXPECT_EQ(run.run(window), RunOutcome::Stopped);
    ASSERT_FALSE(progress.bytes.isEmpty());
    EXPECT_EQ(progress.bytes.first(), std::pair(qint64(0), total));
    EXPECT_LT(progress.bytes.last().first, qint64(32) << 20);
    EXPECT_EQ(destination.entries(), QStringList{u"a.txt"_s});
}

// A file of the file system that refuses to be read, the others as they are.
class UnreadableFile : public RecordingFileSystem {
public:
    FileError readInChunks(const FilePath& path,
                           const std::function<bool(QByteArrayView)>& chunk) override {
        if (path.name == u"bad.dat") return FileError::AccessDenied;
        return RecordingFileSystem::readInChunks(path, chunk);
    }
};

TEST_F(FieldsRunTest, AFileThatCannotBeReadIsNamedAndGetsNoStub) {
    const QDateTime day(QDate(2020, 1, 1), QTime(0, 0));
    for (const QString& name : {u"a.dat"_s, u"bad.dat"_s, u"c.dat"_s})
        addFile(source.filePath(name), name.toUtf8(), day);
    UnreadableFile refusing;
    BatchRun failing{
        BatchServices{progress, messages, events, refusing, journals, japaneseDateFormats()}};
    EXPECT_EQ(failing.run(window), RunOutcome::Incomplete);
    EXPECT_EQ(destination.entries(), (QStringList{u"a.txt"_s, u"c.txt"_s}));
    EXPECT_TRUE(lastMessage().contains(u"bad.dat"_s)) << lastMessage().toStdString();
}

}  // namespace
