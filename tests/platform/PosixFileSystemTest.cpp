#include "platform/PosixFileSystem.h"

#include "tests/support/TempFolder.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTimeZone>

#include <gtest/gtest.h>

#include <time.h>

#include <ostream>

void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}

void PrintTo(FileError error, std::ostream* os) {
    static const char* const names[] = {"None",          "NotFound", "AccessDenied",
                                        "AlreadyExists", "NoSpace",  "NameTooLong",
                                        "NotAFolder",    "IsALink",  "Other"};
    *os << "FileError::" << names[int(error)];
}

using namespace Qt::Literals::StringLiterals;

namespace {

// Pins the process's local time zone, so that local times are known whatever the caller's.
class TokyoTime {
public:
    TokyoTime() : m_wasSet(qEnvironmentVariableIsSet("TZ")), m_saved(qgetenv("TZ")) {
        qputenv("TZ", "Asia/Tokyo");
        ::tzset();
    }
    ~TokyoTime() {
        if (m_wasSet)
            qputenv("TZ", m_saved);
        else
            qunsetenv("TZ");
        ::tzset();
    }
    TokyoTime(const TokyoTime&) = delete;
    TokyoTime& operator=(const TokyoTime&) = delete;

private:
    bool m_wasSet;
    QByteArray m_saved;
};

void setModified(const QString& path, const QDateTime& when) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite)) << path.toStdString();
    ASSERT_TRUE(file.setFileTime(when, QFileDevice::FileModificationTime));
}

TEST(PosixFileSystem, ListsRegularFilesSortedCaseInsensitively) {
    TempFolder folder;
    for (const char* name : {"b", "A", "a", "C", ".hidden", ".a", "あ.txt"})
        folder.addFile(QString::fromUtf8(name));
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("sub")));
    folder.addFile(QStringLiteral("sub/inner"));
    ASSERT_TRUE(QFile::link(folder.filePath(u"b"_s), folder.filePath(u"link"_s)));
    ASSERT_TRUE(QFile::link(folder.filePath(u"sub"_s), folder.filePath(u"dirlink"_s)));
    ASSERT_TRUE(QFile::link(folder.filePath(u"gone"_s), folder.filePath(u"dangling"_s)));
    ASSERT_TRUE(QFile::link(folder.filePath(u"b"_s), folder.filePath(u".hiddenlink"_s)));

    PosixFileSystem fs;
    const FolderListing listing = fs.listFiles(folder.path());
    EXPECT_EQ(listing.error, FileError::None);
    const QStringList expected{u"A"_s, u"a"_s, u"b"_s, u"C"_s, u"link"_s, u"あ.txt"_s};
    EXPECT_EQ(listing.names, expected);
}

TEST(PosixFileSystem, ListingATrailingSeparatorGivesTheSameFiles) {
    TempFolder folder;
    folder.addFile(u"x.doc"_s);
    PosixFileSystem fs;
    EXPECT_EQ(fs.listFiles(folder.path() + u'/').names, QStringList{u"x.doc"_s});
}

TEST(PosixFileSystem, ListingAnEmptyFolderGivesNoNamesAndNoError) {
    TempFolder folder;
    PosixFileSystem fs;
    const FolderListing listing = fs.listFiles(folder.path());
    EXPECT_EQ(listing.error, FileError::None);
    EXPECT_TRUE(listing.names.isEmpty());
}

TEST(PosixFileSystem, ListingWhatIsNoFolderReportsWhy) {
    TempFolder folder;
    folder.addFile(u"plain"_s);
    PosixFileSystem fs;
    EXPECT_EQ(fs.listFiles(folder.filePath(u"missing"_s)).error, FileError::NotFound);
    EXPECT_EQ(fs.listFiles(folder.filePath(u"plain"_s)).error, FileError::NotAFolder);
}

TEST(PosixFileSystem, DetailsGiveLengthAndLocalModificationTime) {
    const TokyoTime tokyo;
    const QTimeZone zone("Asia/Tokyo");
    TempFolder folder;
    struct Row {
        const char* name;
        QByteArray content;
        QDateTime modified;
        LocalDateTime expected;
    };
    const Row rows[] = {
        {"morning",
         "hello",
         QDateTime(QDate(2002, 5, 20), QTime(9, 15, 7), zone),
         {QDate(2002, 5, 20), QTime(9, 15, 7)}},
        // Midnight in Tokyo is the previous afternoon in UTC.
        {"midnight",
         "",
         QDateTime(QDate(2002, 5, 20), QTime(0, 0), zone),
         {QDate(2002, 5, 20), QTime(0, 0)}},
        {"utc",
         QByteArray(70000, 'x'),
         QDateTime(QDate(2024, 12, 31), QTime(20, 30), QTimeZone::utc()),
         {QDate(2025, 1, 1), QTime(5, 30)}},
    };
    PosixFileSystem fs;
    for (const Row& row : rows) {
        const QString name = QString::fromLatin1(row.name);
        SCOPED_TRACE(row.name);
        setModified(folder.addFile(name, row.content), row.modified);
        FileError error = FileError::Other;
        const std::optional<FileDetails> details = fs.details(folder.filePath(name), &error);
        ASSERT_TRUE(details.has_value());
        EXPECT_EQ(details->length, row.content.size());
        EXPECT_EQ(details->lastModified.date, row.expected.date);
        EXPECT_EQ(details->lastModified.time, row.expected.time);
    }
}

TEST(PosixFileSystem, DetailsOfALinkAreThoseOfItsFile) {
    TempFolder folder;
    folder.addFile(u"target"_s, "12345");
    ASSERT_TRUE(QFile::link(folder.filePath(u"target"_s), folder.filePath(u"link"_s)));
    PosixFileSystem fs;
    const std::optional<FileDetails> details = fs.details(folder.filePath(u"link"_s), nullptr);
    ASSERT_TRUE(details.has_value());
    EXPECT_EQ(details->length, 5);
}

TEST(PosixFileSystem, DetailsOfAMissingFileReportNotFound) {
    TempFolder folder;
    PosixFileSystem fs;
    FileError error = FileError::None;
    EXPECT_FALSE(fs.details(folder.filePath(u"missing"_s), &error).has_value());
    EXPECT_EQ(error, FileError::NotFound);
    EXPECT_FALSE(fs.details(folder.filePath(u"missing"_s), nullptr).has_value());
}

TEST(PosixFileSystem, WriteFileCreatesAndReplaces) {
    TempFolder folder;
    PosixFileSystem fs;
    const QString path = folder.filePath(u"dummy.txt"_s);
    EXPECT_EQ(fs.writeFile(path, "first and longer\r\n"), FileError::None);
    EXPECT_EQ(folder.read(u"dummy.txt"_s), QByteArray("first and longer\r\n"));
    EXPECT_EQ(fs.writeFile(path, "\x82\xA0\r\n"), FileError::None);
    EXPECT_EQ(folder.read(u"dummy.txt"_s), QByteArray("\x82\xA0\r\n"));
    EXPECT_EQ(fs.writeFile(path, {}), FileError::None);
    EXPECT_TRUE(folder.read(u"dummy.txt"_s).isEmpty());
    EXPECT_TRUE(folder.exists(u"dummy.txt"_s));
    EXPECT_EQ(folder.entries(), QStringList{u"dummy.txt"_s});
}

TEST(PosixFileSystem, WriteFileIntoAMissingFolderReportsNotFound) {
    TempFolder folder;
    PosixFileSystem fs;
    EXPECT_EQ(fs.writeFile(folder.filePath(u"missing/dummy.txt"_s), "x"), FileError::NotFound);
    EXPECT_TRUE(folder.entries().isEmpty());
}

TEST(PosixFileSystem, WriteFileOverAFolderFails) {
    TempFolder folder;
    ASSERT_TRUE(QDir(folder.path()).mkdir(u"sub"_s));
    PosixFileSystem fs;
    EXPECT_NE(fs.writeFile(folder.filePath(u"sub"_s), "x"), FileError::None);
    EXPECT_TRUE(QFileInfo(folder.filePath(u"sub"_s)).isDir());
}

TEST(PosixFileSystem, WriteFileNeverFollowsALinkAtTheTarget) {
    TempFolder outside;
    TempFolder folder;
    const QString precious = outside.addFile(u"precious.txt"_s, "keep");
    ASSERT_TRUE(QFile::link(precious, folder.filePath(u"a.txt"_s)));
    PosixFileSystem fs;
    EXPECT_EQ(fs.writeFile(folder.filePath(u"a.txt"_s), "dummy"), FileError::IsALink);
    EXPECT_EQ(outside.read(u"precious.txt"_s), QByteArray("keep"));
}

TEST(PosixFileSystem, RenameNoReplaceRenames) {
    TempFolder folder;
    folder.addFile(u"a.doc"_s, "content");
    PosixFileSystem fs;
    EXPECT_EQ(fs.renameNoReplace(folder.filePath(u"a.doc"_s), folder.filePath(u"b_名前.doc"_s)),
              FileError::None);
    EXPECT_EQ(folder.entries(), QStringList{u"b_名前.doc"_s});
    EXPECT_EQ(folder.read(u"b_名前.doc"_s), QByteArray("content"));
}

TEST(PosixFileSystem, RenameNoReplaceRefusesATakenName) {
    TempFolder folder;
    folder.addFile(u"a.doc"_s, "from");
    folder.addFile(u"b.doc"_s, "taken");
    PosixFileSystem fs;
    EXPECT_EQ(fs.renameNoReplace(folder.filePath(u"a.doc"_s), folder.filePath(u"b.doc"_s)),
              FileError::AlreadyExists);
    EXPECT_EQ(folder.read(u"a.doc"_s), QByteArray("from"));
    EXPECT_EQ(folder.read(u"b.doc"_s), QByteArray("taken"));
}

TEST(PosixFileSystem, RenameNoReplaceReportsAMissingFile) {
    TempFolder folder;
    folder.addFile(u"a.doc"_s);
    PosixFileSystem fs;
    EXPECT_EQ(fs.renameNoReplace(folder.filePath(u"gone.doc"_s), folder.filePath(u"b.doc"_s)),
              FileError::NotFound);
    EXPECT_EQ(fs.renameNoReplace(folder.filePath(u"a.doc"_s), folder.filePath(u"missing/b.doc"_s)),
              FileError::NotFound);
    EXPECT_EQ(folder.entries(), QStringList{u"a.doc"_s});
}

TEST(PosixFileSystem, RenameAcrossFoldersAfterOtherFoldersWereUsed) {
    TempFolder folder;
    for (const char* name : {"A", "B", "C"})
        ASSERT_TRUE(QDir(folder.path()).mkdir(QString::fromLatin1(name)));
    PosixFileSystem fs;
    ASSERT_EQ(fs.writeFile(folder.filePath(u"A/x"_s), "x"), FileError::None);
    ASSERT_EQ(fs.writeFile(folder.filePath(u"B/z"_s), "z"), FileError::None);
    EXPECT_EQ(fs.renameNoReplace(folder.filePath(u"A/x"_s), folder.filePath(u"C/y"_s)),
              FileError::None);
    EXPECT_FALSE(folder.exists(u"A/x"_s));
    EXPECT_EQ(folder.read(u"C/y"_s), QByteArray("x"));
}

TEST(PosixFileSystem, AFolderReplacedBetweenCallsIsUsedAtItsPath) {
    TempFolder folder;
    QDir root(folder.path());
    ASSERT_TRUE(root.mkdir(u"dst"_s));
    PosixFileSystem fs;
    ASSERT_EQ(fs.writeFile(folder.filePath(u"dst/first.txt"_s), "1"), FileError::None);
    ASSERT_TRUE(root.rename(u"dst"_s, u"old"_s));
    ASSERT_TRUE(root.mkdir(u"dst"_s));
    EXPECT_EQ(fs.writeFile(folder.filePath(u"dst/second.txt"_s), "2"), FileError::None);
    EXPECT_TRUE(folder.exists(u"dst/second.txt"_s));
    EXPECT_FALSE(folder.exists(u"old/second.txt"_s));
}

TEST(PosixFileSystem, FilesOfTheListedFolderAreReachedInTheFolderThatWasListed) {
    TempFolder folder;
    QDir root(folder.path());
    ASSERT_TRUE(root.mkdir(u"src"_s));
    folder.addFile(u"src/a.doc"_s, "listed");
    PosixFileSystem fs;
    ASSERT_EQ(fs.listFiles(folder.filePath(u"src/"_s)).names, QStringList{u"a.doc"_s});

    // Another folder now stands at the listed path; the listed files are still the ones used.
    ASSERT_TRUE(root.rename(u"src"_s, u"moved"_s));
    ASSERT_TRUE(root.mkdir(u"src"_s));
    folder.addFile(u"src/a.doc"_s, "newcomer");
    EXPECT_EQ(fs.renameNoReplace(folder.filePath(u"src//a.doc"_s), folder.filePath(u"src/b.doc"_s)),
              FileError::None);
    EXPECT_EQ(folder.read(u"moved/b.doc"_s), QByteArray("listed"));
    EXPECT_EQ(folder.read(u"src/a.doc"_s), QByteArray("newcomer"));

    // A new listing starts afresh at the path.
    ASSERT_EQ(fs.listFiles(folder.filePath(u"src"_s)).names, QStringList{u"a.doc"_s});
    const std::optional<FileDetails> details = fs.details(folder.filePath(u"src/a.doc"_s), nullptr);
    ASSERT_TRUE(details.has_value());
    EXPECT_EQ(details->length, 8);
}

TEST(PosixFileSystem, FolderIdentityIgnoresTheSpelling) {
    TempFolder folder;
    const QString dir = folder.filePath(u"dir"_s);
    ASSERT_TRUE(QDir(folder.path()).mkdir(u"dir"_s));
    ASSERT_TRUE(QDir(folder.path()).mkdir(u"other"_s));
    ASSERT_TRUE(QFile::link(dir, folder.filePath(u"dirlink"_s)));
    folder.addFile(u"plain"_s);

    PosixFileSystem fs;
    const std::optional<FolderIdentity> identity = fs.folderIdentity(dir);
    ASSERT_TRUE(identity.has_value());
    EXPECT_EQ(fs.folderIdentity(dir + u'/'), identity);
    EXPECT_EQ(fs.folderIdentity(folder.filePath(u"dirlink"_s)), identity);
    EXPECT_EQ(fs.folderIdentity(folder.filePath(u"other/../dir"_s)), identity);
    EXPECT_NE(fs.folderIdentity(folder.filePath(u"other"_s)), identity);
    EXPECT_FALSE(fs.folderIdentity(folder.filePath(u"plain"_s)).has_value());
    EXPECT_FALSE(fs.folderIdentity(folder.filePath(u"missing"_s)).has_value());
}

}  // namespace
