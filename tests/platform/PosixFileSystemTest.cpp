/*
 * Runs PosixFileSystem on real temporary folders and compares what it returns with what then
 * stands on the disk. The first tests take listing, details, reading, creating, replacing,
 * removing and renaming one at a time. Later ones cover what the object remembers between calls:
 * holdFolders() and an earlier listing both decide which folder a path reaches, so there the order
 * of calls is the thing under test. The last ones compare combined calls with the separate calls
 * they stand for, and check how FilePath splits a path.
 */
#include "platform/PosixFileSystem.h"

#include "tests/settings/WriteFailures.h"
#include "tests/support/TempFolder.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTimeZone>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ostream>

void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}

void PrintTo(FileError error, std::ostream* os) {
    // The enumerator's value is the index, so the names must stand in the order of FileError's
    // enumerators and cover each of them.
    static const char* const names[] = {
        "None",       "NotFound", "AccessDenied",    "AlreadyExists", "NoSpace", "NameTooLong",
        "NotAFolder", "IsALink",  "NotARegularFile", "TooLarge",      "Other"};
    *os << "FileError::" << names[int(error)];
}

using namespace Qt::Literals::StringLiterals;

namespace {

// Pins the process's local time zone, so that local times are known whatever the caller's.
class TokyoTime {
public:
    // The old value is read in the initialisers, before the body overwrites it. tzset() then makes
    // the C library take up the new zone.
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
    // A copy would put the old zone back when it ended, while the first object was still meant to
    // pin Tokyo.
    TokyoTime(const TokyoTime&) = delete;
    TokyoTime& operator=(const TokyoTime&) = delete;

private:
    // Needed beside m_saved because qgetenv returns an empty array both for an unset and for an
    // empty TZ, and the C library treats these two differently.
    bool m_wasSet;
    QByteArray m_saved;
};

// Gives a file a known modification time. A failed ASSERT leaves only this helper, so the calling
// test runs on and reports its own mismatches too.
void setModified(const QString& path, const QDateTime& when) {
    QFile file(path);
    // setFileTime needs an open file. ReadWrite keeps the content, whereas WriteOnly alone would
    // truncate it and spoil the lengths checked later.
    ASSERT_TRUE(file.open(QIODevice::ReadWrite)) << path.toStdString();
    ASSERT_TRUE(file.setFileTime(when, QFileDevice::FileModificationTime));
}

TEST(PosixFileSystem, ListsRegularFilesSortedCaseInsensitively) {
    TempFolder folder;
    // Each of its own length, so that details in the wrong order would show.
    int length = 0;
    // The lengths run from 1 byte for "b" to 11 for the last name, so no two of these files can be
    // mistaken for each other.
    for (const char* name :
         {"b", "A", "a", "C", ".hidden", ".a", "あ.txt", "Éclair", "Zeta", "écho", "Ｂ.txt"})
        folder.addFile(QString::fromUtf8(name), QByteArray(++length, 'x'));
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("sub")));
    folder.addFile(QStringLiteral("sub/inner"));
    // Of the four links only this one is listed, as a file under its own name. The others lead to
    // a folder, lead nowhere, or have a hidden name.
    ASSERT_TRUE(QFile::link(folder.filePath(u"b"_s), folder.filePath(u"link"_s)));
    ASSERT_TRUE(QFile::link(folder.filePath(u"sub"_s), folder.filePath(u"dirlink"_s)));
    ASSERT_TRUE(QFile::link(folder.filePath(u"gone"_s), folder.filePath(u"dangling"_s)));
    ASSERT_TRUE(QFile::link(folder.filePath(u"b"_s), folder.filePath(u".hiddenlink"_s)));

    PosixFileSystem fs;
    const FolderListing listing = fs.listFiles(folder.path());
    EXPECT_EQ(listing.error, FileError::None);
    // Names that fold alike are ordered by their exact units, so "A" comes before "a". Otherwise
    // the folded names decide: "écho" comes before "Éclair" because h is less than l, and the
    // full-width "Ｂ" comes last because its code lies above that of "あ".
    const QStringList expected{u"A"_s,    u"a"_s,    u"b"_s,      u"C"_s,      u"link"_s,
                               u"Zeta"_s, u"écho"_s, u"Éclair"_s, u"あ.txt"_s, u"Ｂ.txt"_s};
    EXPECT_EQ(listing.names, expected);
    EXPECT_TRUE(listing.details.isEmpty());

    // With details: the same files in the same order, each with what details() gives for it.
    const FolderListing detailed = fs.listFilesWithDetails(folder.path());
    EXPECT_EQ(detailed.error, FileError::None);
    EXPECT_EQ(detailed.names, expected);
    ASSERT_EQ(detailed.details.size(), expected.size());
    for (qsizetype i = 0; i < expected.size(); ++i) {
        // Asking for each file by its path gives an independent answer to compare with. For "link"
        // both sides must give the 1 byte of "b".
        const std::optional<FileDetails> one = fs.details(folder.filePath(expected[i]), nullptr);
        ASSERT_TRUE(one.has_value()) << expected[i].toStdString();
        EXPECT_EQ(detailed.details[i].length, one->length);
        EXPECT_EQ(detailed.details[i].lastModified.date, one->lastModified.date);
        EXPECT_EQ(detailed.details[i].lastModified.time, one->lastModified.time);
        EXPECT_TRUE(detailed.details[i].regular);
    }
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
    // No names could also mean that the folder was not read, so the error is checked as well.
    EXPECT_EQ(listing.error, FileError::None);
    EXPECT_TRUE(listing.names.isEmpty());
}

TEST(PosixFileSystem, ListingWhatIsNoFolderReportsWhy) {
    TempFolder folder;
    folder.addFile(u"plain"_s);
    PosixFileSystem fs;
    // The two errors must stay distinct: nothing at the path is not the same as a file standing
    // there.
    EXPECT_EQ(fs.listFiles(folder.filePath(u"missing"_s)).error, FileError::NotFound);
    EXPECT_EQ(fs.listFiles(folder.filePath(u"plain"_s)).error, FileError::NotAFolder);
}

TEST(PosixFileSystem, DetailsGiveLengthAndLocalModificationTime) {
    // Lives until the end of the test, so that the local times worked out by details() are those
    // of Tokyo.
    const TokyoTime tokyo;
    const QTimeZone zone("Asia/Tokyo");
    TempFolder folder;
    struct Row {
        const char* name;
        QByteArray content;
        QDateTime modified;
        LocalDateTime expected;
    };
    // Tokyo is nine hours ahead of UTC on these dates. The last row's 20:30 on 31 December 2024
    // therefore becomes 5:30 on 1 January 2025, which changes the day, the month and the year at
    // once.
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
        // The content is written first and the time set afterwards, since writing would move the
        // modification time to now.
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
    // The 5 bytes are the target's content. A symbolic link's own size is the length of the path
    // it stores, which is longer than that here.
    EXPECT_EQ(details->length, 5);
}

TEST(PosixFileSystem, DetailsOfAMissingFileReportNotFound) {
    TempFolder folder;
    PosixFileSystem fs;
    FileError error = FileError::None;
    EXPECT_FALSE(fs.details(folder.filePath(u"missing"_s), &error).has_value());
    EXPECT_EQ(error, FileError::NotFound);
    // The error pointer may be null; the empty result alone then tells of the failure.
    EXPECT_FALSE(fs.details(folder.filePath(u"missing"_s), nullptr).has_value());
}

TEST(PosixFileSystem, CreateFileWritesANewFileAndNeverReplaces) {
    TempFolder folder;
    PosixFileSystem fs;
    const QString path = folder.filePath(u"dummy.txt"_s);
    // The bytes are not ASCII and end in CR LF, so a text conversion on the way to the disk would
    // change them and show up in the comparison.
    EXPECT_EQ(fs.createFile(path, "\x82\xA0\r\n"), FileError::None);
    EXPECT_EQ(folder.read(u"dummy.txt"_s), QByteArray("\x82\xA0\r\n"));
    EXPECT_EQ(fs.createFile(path, "other"), FileError::AlreadyExists);
    EXPECT_EQ(folder.read(u"dummy.txt"_s), QByteArray("\x82\xA0\r\n"));
    EXPECT_EQ(fs.createFile(folder.filePath(u"missing/dummy.txt"_s), "x"), FileError::NotFound);
    // Neither the refused call nor the one into a missing folder may leave a file or a folder
    // behind.
    EXPECT_EQ(folder.entries(), QStringList{u"dummy.txt"_s});
}

// A file is read whole in pieces through a link as well; a pipe or a folder at the name is
// refused at once, without waiting for a writer.
TEST(PosixFileSystem, ReadingInPiecesTakesRegularFilesOnly) {
    TempFolder folder;
    // Seven bytes over 3 MiB, so a reader whose pieces are a whole number of kilobytes must also
    // deliver a shorter last piece.
    const QByteArray content(3 * 1024 * 1024 + 7, 'x');
    const QString file = folder.addFile(u"big.bin"_s, content);
    ASSERT_TRUE(QFile::link(file, folder.filePath(u"link"_s)));
    ASSERT_TRUE(QDir(folder.path()).mkdir(u"folder"_s));
    // Opening a pipe for reading normally waits until someone opens it for writing. Nobody does so
    // here, so a plain open would hang the test.
    ASSERT_EQ(::mkfifo(QFile::encodeName(folder.filePath(u"pipe"_s)).constData(), 0666), 0);
    PosixFileSystem fs;
    for (const QString& name : {u"big.bin"_s, u"link"_s}) {
        QByteArray read;
        EXPECT_EQ(fs.readInChunks(folder.filePath(name),
                                  [&](QByteArrayView chunk) {
                                      // Pieces are added up in the order they arrive, so one that
                                      // is lost or delivered twice changes the length and fails
                                      // the comparison below.
                                      read += chunk;
                                      return true;
                                  }),
                  FileError::None);
        EXPECT_EQ(read, content) << name.toStdString();
    }
    for (const QString& name : {u"pipe"_s, u"folder"_s}) {
        bool called = false;
        // Which error is given is left open; the test asks only for a refusal.
        EXPECT_NE(fs.readInChunks(folder.filePath(name),
                                  [&](QByteArrayView) {
                                      called = true;
                                      return true;
                                  }),
                  FileError::None)
            << name.toStdString();
        // The refusal must come before the first piece, so that a caller never starts to handle
        // data from something that is not a regular file.
        EXPECT_FALSE(called);
    }
}

// Whatever stands at the name is left as it was, and nothing blocks on a pipe.
TEST(PosixFileSystem, CreateAndReplaceLeaveWhatIsNoRegularFileAlone) {
    // The link's target lies in a folder of its own, so a write that followed the link would show
    // up there.
    TempFolder outside;
    const QString precious = outside.addFile(u"precious.txt"_s, "keep");
    TempFolder folder;
    ASSERT_TRUE(QDir(folder.path()).mkdir(u"folder"_s));
    ASSERT_TRUE(QFile::link(precious, folder.filePath(u"link"_s)));
    // An ordinary creating open follows a link that leads nowhere and makes its target, here
    // "gone". An exclusive create refuses the name instead.
    ASSERT_TRUE(QFile::link(folder.filePath(u"gone"_s), folder.filePath(u"dangling"_s)));
    ASSERT_EQ(::mkfifo(QFile::encodeName(folder.filePath(u"pipe"_s)).constData(), 0666), 0);
    struct Row {
        const char16_t* name;
        EntryKind kind;
    };
    const Row rows[] = {{u"folder", EntryKind::Folder},
                        {u"link", EntryKind::Link},
                        {u"dangling", EntryKind::Link},
                        {u"pipe", EntryKind::Special}};
    PosixFileSystem fs;
    for (const Row& row : rows) {
        const QString path = folder.filePath(QString::fromUtf16(row.name));
        SCOPED_TRACE(path.toStdString());
        // The kind is that of the entry itself: a link to a regular file is reported as a link,
        // not as a file.
        EXPECT_EQ(fs.entry(path).kind, row.kind);
        EXPECT_EQ(fs.createFile(path, "dummy"), FileError::AlreadyExists);
        EXPECT_NE(fs.replaceFile(path, u".tmp"_s, "dummy", {}), FileError::None);
        FileError error = FileError::None;
        // Unlike readInChunks, readFile refuses a link even when it leads to a regular file. The 4
        // bytes of "keep" are well under the limit of 100, so the limit is not the reason.
        EXPECT_FALSE(fs.readFile(path, 100, &error).has_value());
        EXPECT_NE(error, FileError::None);
    }
    // Looked at again after all the calls, so that an entry removed or replaced on the way to an
    // error is noticed.
    for (const Row& row : rows)
        EXPECT_EQ(fs.entry(folder.filePath(QString::fromUtf16(row.name))).kind, row.kind);
    EXPECT_EQ(outside.read(u"precious.txt"_s), QByteArray("keep"));
    // The replacement's temporary name must not remain after a refusal either.
    EXPECT_FALSE(folder.exists(u".tmp"_s));
    EXPECT_EQ(fs.entry(folder.filePath(u"nothing"_s)).kind, EntryKind::Missing);
}

TEST(PosixFileSystem, ReplaceFileSwapsTheWholeFileAndKeepsItsMode) {
    TempFolder folder;
    const QString path = folder.addFile(u"report.txt"_s, "old and longer");
    ASSERT_TRUE(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner));
    PosixFileSystem fs;
    EXPECT_EQ(fs.entry(path).kind, EntryKind::RegularFile);
    // The old text has 14 bytes and the new one 3, so overwriting in place without truncation
    // would leave 11 old bytes behind.
    EXPECT_EQ(fs.entry(path).length, 14);
    // The second argument names the temporary file in the target's own folder; the list of entries
    // below shows that it is gone after success.
    EXPECT_EQ(fs.replaceFile(path, u".brindle-1.tmp"_s, "new", {}), FileError::None);
    EXPECT_EQ(folder.read(u"report.txt"_s), QByteArray("new"));
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
    // The mask drops the file type bits from st_mode and keeps the permission bits, which must
    // still be those given to the old file.
    EXPECT_EQ(st.st_mode & 07777, 0600u);
    EXPECT_EQ(folder.entries(), QStringList{u"report.txt"_s});
    // A taken temporary name is never replaced either.
    folder.addFile(u".brindle-1.tmp"_s, "someone's");
    EXPECT_EQ(fs.replaceFile(path, u".brindle-1.tmp"_s, "newer", {}), FileError::AlreadyExists);
    EXPECT_EQ(folder.read(u"report.txt"_s), QByteArray("new"));
    EXPECT_EQ(folder.read(u".brindle-1.tmp"_s), QByteArray("someone's"));
}

TEST(PosixFileSystem, AFullDiskLeavesNoPartFileAndTheOldFileWhole) {
    TempFolder folder;
    const QString old = folder.addFile(u"old.txt"_s, "old");
    PosixFileSystem fs;
    {
        // Limits file sizes to 8 bytes for this block only, so the checks after it run without the
        // limit. The text written twice below has 17 bytes.
        const FileSizeLimit full(8);
        EXPECT_EQ(fs.createFile(folder.filePath(u"new.txt"_s), "longer than eight"),
                  FileError::NoSpace);
        EXPECT_EQ(fs.replaceFile(old, u".tmp"_s, "longer than eight", {}), FileError::NoSpace);
    }
    // Neither "new.txt" nor ".tmp" may be left: a file that could not be written whole has to be
    // removed again.
    EXPECT_EQ(folder.entries(), QStringList{u"old.txt"_s});
    EXPECT_EQ(folder.read(u"old.txt"_s), QByteArray("old"));
}

TEST(PosixFileSystem, ReadFileStopsAtItsLimit) {
    TempFolder folder;
    const QString path = folder.addFile(u"a"_s, "12345");
    PosixFileSystem fs;
    // The limit is inclusive: 5 bytes may be read with a limit of 5, while a limit of 4 gives an
    // error and not the first 4 bytes.
    EXPECT_EQ(fs.readFile(path, 5, nullptr), QByteArray("12345"));
    FileError error = FileError::None;
    EXPECT_FALSE(fs.readFile(path, 4, &error).has_value());
    EXPECT_EQ(error, FileError::TooLarge);
}

TEST(PosixFileSystem, RemoveFileRemovesFilesAndLinksButNoFolder) {
    TempFolder folder;
    const QString file = folder.addFile(u"a"_s);
    ASSERT_TRUE(QFile::link(file, folder.filePath(u"link"_s)));
    ASSERT_TRUE(QDir(folder.path()).mkdir(u"sub"_s));
    PosixFileSystem fs;
    // The link goes first. If the call had followed it and removed the target, removing the file
    // on the next line would fail.
    EXPECT_EQ(fs.removeFile(folder.filePath(u"link"_s)), FileError::None);
    EXPECT_EQ(fs.removeFile(file), FileError::None);
    EXPECT_NE(fs.removeFile(folder.filePath(u"sub"_s)), FileError::None);
    EXPECT_EQ(folder.entries(), QStringList{u"sub"_s});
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
    // The POSIX rename() silently replaces a file at the new name, so the contents of both files
    // are read back to show that neither was touched.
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
    // A missing target folder gives the same error as a missing source, so the caller cannot tell
    // from the code alone which of the two was absent.
    EXPECT_EQ(fs.renameNoReplace(folder.filePath(u"a.doc"_s), folder.filePath(u"missing/b.doc"_s)),
              FileError::NotFound);
    EXPECT_EQ(folder.entries(), QStringList{u"a.doc"_s});
}

TEST(PosixFileSystem, RenameAcrossFoldersAfterOtherFoldersWereUsed) {
    TempFolder folder;
    for (const char* name : {"A", "B", "C"})
        ASSERT_TRUE(QDir(folder.path()).mkdir(QString::fromLatin1(name)));
    PosixFileSystem fs;
    ASSERT_EQ(fs.createFile(folder.filePath(u"A/x"_s), "x"), FileError::None);
    // B is the folder used last before the rename, yet it takes no part in it. A folder remembered
    // from this call must not be taken for A or C.
    ASSERT_EQ(fs.createFile(folder.filePath(u"B/z"_s), "z"), FileError::None);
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
    ASSERT_EQ(fs.createFile(folder.filePath(u"dst/first.txt"_s), "1"), FileError::None);
    // The folder used a moment ago lives on under another name, so a call that went on using it
    // would put the second file into "old".
    ASSERT_TRUE(root.rename(u"dst"_s, u"old"_s));
    ASSERT_TRUE(root.mkdir(u"dst"_s));
    EXPECT_EQ(fs.createFile(folder.filePath(u"dst/second.txt"_s), "2"), FileError::None);
    EXPECT_TRUE(folder.exists(u"dst/second.txt"_s));
    EXPECT_FALSE(folder.exists(u"old/second.txt"_s));
}

TEST(PosixFileSystem, HeldFoldersAreTheOnesFirstReachedUntilReleased) {
    TempFolder folder;
    QDir root(folder.path());
    ASSERT_TRUE(root.mkdir(u"dst"_s));
    PosixFileSystem fs;
    // From here on, a folder once reached stays the one its path means, even after it is renamed
    // and another takes its place. The test before this one shows the opposite behaviour without
    // the hold.
    fs.holdFolders();
    // A folder that is not there yet is not held, so it is used once it appears.
    EXPECT_EQ(fs.createFile(folder.filePath(u"later/x.txt"_s), "x"), FileError::NotFound);
    ASSERT_TRUE(root.mkdir(u"later"_s));
    EXPECT_EQ(fs.createFile(folder.filePath(u"later/x.txt"_s), "x"), FileError::None);

    // This first use is what ties the path "dst" to the folder about to be renamed.
    ASSERT_EQ(fs.createFile(folder.filePath(u"dst/first.txt"_s), "1"), FileError::None);
    ASSERT_TRUE(root.rename(u"dst"_s, u"old"_s));
    ASSERT_TRUE(root.mkdir(u"dst"_s));
    EXPECT_EQ(fs.createFile(folder.filePath(u"dst/second.txt"_s), "2"), FileError::None);
    EXPECT_EQ(folder.read(u"old/second.txt"_s), QByteArray("2"));
    // Renaming obeys the hold as well: both paths say "dst", but the file is found and renamed
    // inside "old".
    EXPECT_EQ(fs.renameNoReplace(folder.filePath(u"dst/second.txt"_s),
                                 folder.filePath(u"dst/third.txt"_s)),
              FileError::None);
    EXPECT_TRUE(folder.exists(u"old/third.txt"_s));

    // A rename between two folders that are not held yet moves the file it names: holding the
    // second folder must not let go of the first. (The first dst is no longer held by now.)
    ASSERT_TRUE(root.mkdir(u"other"_s));
    // Both "other" and "later" now have an x.txt with different content. A rename that took its
    // source from the wrong folder would move "o" instead of "x", and the checks below would show
    // it.
    ASSERT_EQ(fs.createFile(folder.filePath(u"other/x.txt"_s), "o"), FileError::None);
    EXPECT_EQ(
        fs.renameNoReplace(folder.filePath(u"later/x.txt"_s), folder.filePath(u"dst/moved.txt"_s)),
        FileError::None);
    EXPECT_FALSE(folder.exists(u"later/x.txt"_s));
    EXPECT_EQ(folder.read(u"dst/moved.txt"_s), QByteArray("x"));
    EXPECT_EQ(folder.read(u"other/x.txt"_s), QByteArray("o"));

    fs.releaseFolders();
    // After the release the path is looked up afresh, so the file lands in the folder that now
    // stands at "dst".
    EXPECT_EQ(fs.createFile(folder.filePath(u"dst/fourth.txt"_s), "4"), FileError::None);
    EXPECT_TRUE(folder.exists(u"dst/fourth.txt"_s));
    EXPECT_FALSE(folder.exists(u"old/fourth.txt"_s));
}

TEST(PosixFileSystem, FilesOfTheListedFolderAreReachedInTheFolderThatWasListed) {
    TempFolder folder;
    QDir root(folder.path());
    ASSERT_TRUE(root.mkdir(u"src"_s));
    folder.addFile(u"src/a.doc"_s, "listed");
    PosixFileSystem fs;
    // Listing alone ties the path to this folder, with no call to holdFolders(). The trailing
    // separator here and the doubled one further down check that differing spellings still lead to
    // the same listed folder.
    ASSERT_EQ(fs.listFiles(folder.filePath(u"src/"_s)).names, QStringList{u"a.doc"_s});

    // Another folder now stands at the listed path; the listed files are still the ones used.
    ASSERT_TRUE(root.rename(u"src"_s, u"moved"_s));
    ASSERT_TRUE(root.mkdir(u"src"_s));
    folder.addFile(u"src/a.doc"_s, "newcomer");
    // Both folders have an "a.doc", so only the content read back tells which one was renamed.
    EXPECT_EQ(fs.renameNoReplace(folder.filePath(u"src//a.doc"_s), folder.filePath(u"src/b.doc"_s)),
              FileError::None);
    EXPECT_EQ(folder.read(u"moved/b.doc"_s), QByteArray("listed"));
    EXPECT_EQ(folder.read(u"src/a.doc"_s), QByteArray("newcomer"));

    // A new listing starts afresh at the path.
    ASSERT_EQ(fs.listFiles(folder.filePath(u"src"_s)).names, QStringList{u"a.doc"_s});
    const std::optional<FileDetails> details = fs.details(folder.filePath(u"src/a.doc"_s), nullptr);
    ASSERT_TRUE(details.has_value());
    // "newcomer" has 8 bytes and "listed" has 6, so the length shows that the new listing let go
    // of the folder listed before.
    EXPECT_EQ(details->length, 8);
}

TEST(PosixFileSystem, FolderIdentityIgnoresTheSpelling) {
    TempFolder folder;
    const QString dir = folder.filePath(u"dir"_s);
    ASSERT_TRUE(QDir(folder.path()).mkdir(u"dir"_s));
    ASSERT_TRUE(QDir(folder.path()).mkdir(u"other"_s));
    // A link to the folder must give the folder's own identity, not one for the link.
    ASSERT_TRUE(QFile::link(dir, folder.filePath(u"dirlink"_s)));
    folder.addFile(u"plain"_s);

    PosixFileSystem fs;
    const std::optional<FolderIdentity> identity = fs.folderIdentity(dir);
    ASSERT_TRUE(identity.has_value());
    EXPECT_EQ(fs.folderIdentity(dir + u'/'), identity);
    EXPECT_EQ(fs.folderIdentity(folder.filePath(u"dirlink"_s)), identity);
    EXPECT_EQ(fs.folderIdentity(folder.filePath(u"other/../dir"_s)), identity);
    // Without a folder that differs, an identity equal for every folder would pass the comparisons
    // above.
    EXPECT_NE(fs.folderIdentity(folder.filePath(u"other"_s)), identity);
    // Only folders have an identity; a regular file gives none, just like a missing path.
    EXPECT_FALSE(fs.folderIdentity(folder.filePath(u"plain"_s)).has_value());
    EXPECT_FALSE(fs.folderIdentity(folder.filePath(u"missing"_s)).has_value());
}

TEST(PosixFileSystem, MaxNameBytesIsTheLongestNameTheFolderTakes) {
    TempFolder folder;
    PosixFileSystem fs;
    const std::optional<int> limit = fs.maxNameBytes(folder.path());
    ASSERT_TRUE(limit.has_value());
    // The letter n takes one byte in a file name, so the count of characters equals the count of
    // bytes that the limit speaks of.
    const QString longest(*limit, u'n');
    EXPECT_EQ(fs.createFile(folder.filePath(longest), "x"), FileError::None);
    // One byte more must fail. Together the two calls pin the limit from both sides: with 255, a
    // name of 255 bytes is created and one of 256 is refused.
    EXPECT_EQ(fs.createFile(folder.filePath(longest + u'n'), "x"), FileError::NameTooLong);
    EXPECT_FALSE(fs.maxNameBytes(folder.filePath(u"missing"_s)).has_value());
}

// A move to another file system is refused with an error the program has no words of its own
// for.
TEST(PosixFileSystem, AnErrorOfNoKnownKindKeepsTheSystemsText) {
    TempFolder folder;
    const QString elsewhere = u"/dev/shm"_s;
    struct stat here {};
    struct stat there {};
    // The system refuses a rename with EXDEV only between different devices, so without a second
    // one there is nothing to test.
    if (::stat(QFile::encodeName(folder.path()).constData(), &here) != 0 ||
        ::stat(QFile::encodeName(elsewhere).constData(), &there) != 0 ||
        here.st_dev == there.st_dev)
        GTEST_SKIP() << "no second file system to move to";
    PosixFileSystem fs;
    // /dev/shm is shared by the whole machine, so the process id keeps runs at the same time from
    // using the same name.
    const QString moved = elsewhere + u"/brindle-test-" + QString::number(::getpid());
    EXPECT_EQ(fs.renameNoReplace(folder.addFile(u"a"_s), moved), FileError::Other);
    // FileError::Other does not say what went wrong, so the system's text is the only detail left
    // to a caller. strerror gives it in the local encoding.
    EXPECT_EQ(fs.lastOtherErrorText(), QString::fromLocal8Bit(std::strerror(EXDEV)));
    EXPECT_FALSE(fs.lastOtherErrorText().isEmpty());
    // Clears up in the shared folder in case the move went through after all.
    QFile::remove(moved);
}

// Whatever the machine's temporary folder is, the answer must be what its names do.
TEST(PosixFileSystem, FoldsNamesSaysWhatTheFolderDoesWithLetterCase) {
    TempFolder folder;
    PosixFileSystem fs;
    folder.addFile(u"1-Name.txt"_s, "x");
    // Only the other spelling was created, so this one exists just when the file system itself
    // ignores case. That answer is the yardstick for foldsNames().
    const bool folds = QFileInfo::exists(folder.filePath(u"1-nAME.TXT"_s));
    EXPECT_EQ(fs.foldsNames(folder.path()), folds);
    // Where both spellings stand as two files, nothing folds, whichever entry comes first.
    if (!folds) {
        // Made only when nothing folds, since otherwise the second name would reach the first file
        // instead of making another.
        folder.addFile(u"0-Other"_s);
        folder.addFile(u"0-oTHER"_s);
        EXPECT_FALSE(fs.foldsNames(folder.path() + u'/'));
    }
    // A folder that cannot be examined counts as not folding; the call has no other way to report
    // it.
    EXPECT_FALSE(fs.foldsNames(folder.filePath(u"missing"_s)));
}

// One look at a folder must tell what the four separate looks tell, of a folder with every
// kind of entry, of one that may be passed through but not read, of a link to a folder, and
// of a file, a pipe (which must not block) and nothing at all at the path.
TEST(PosixFileSystem, LookingAtAFolderTellsWhatEachLookTells) {
    TempFolder folder;
    folder.addFile(u"Name.txt"_s, "x");
    folder.addFile(u".hidden"_s);
    QDir(folder.path()).mkdir(u"sub"_s);
    // Its mode is set to 0311 below, which lets a user other than root enter the folder but not
    // list it. The entries then cannot be read, though the folder itself can still be examined.
    QDir(folder.path()).mkdir(u"closed"_s);
    QFile::link(folder.filePath(u"Name.txt"_s), folder.filePath(u"link"_s));
    QFile::link(folder.filePath(u"sub"_s), folder.filePath(u"folder link"_s));
    ::chmod(QFile::encodeName(folder.filePath(u"closed"_s)).constData(), 0311);
    ASSERT_EQ(::mkfifo(QFile::encodeName(folder.filePath(u"pipe"_s)).constData(), 0600), 0);
    PosixFileSystem fs;
    for (const QString& path :
         QStringList{folder.path(), folder.path() + u'/', folder.filePath(u"sub"_s),
                     folder.filePath(u"closed"_s), folder.filePath(u"folder link"_s),
                     folder.filePath(u"Name.txt"_s), folder.filePath(u"pipe"_s),
                     folder.filePath(u"missing"_s)}) {
        SCOPED_TRACE(path.toStdString());
        FolderLook look = fs.lookAtFolder(path);
        QStringList names = fs.entryNames(path);
        // entryNames() and lookAtFolder() promise no common order, so both lists are sorted before
        // they are compared.
        look.names.sort();
        names.sort();
        EXPECT_EQ(look.identity, fs.folderIdentity(path));
        EXPECT_EQ(look.names, names);
        EXPECT_EQ(look.foldsNames, fs.foldsNames(path));
        EXPECT_EQ(look.maxNameBytes, fs.maxNameBytes(path));
        // A rename reads its folder once for the listing and the look: both as apart.
        FolderLook together;
        // Fills the look and returns the listing from one call; the separate listing on the next
        // line is what it must match.
        const FolderListing listing = fs.listAndLookAt(path, together);
        const FolderListing alone = fs.listFilesWithDetails(path);
        together.names.sort();
        EXPECT_EQ(together.identity, look.identity);
        EXPECT_EQ(together.names, look.names);
        EXPECT_EQ(together.foldsNames, look.foldsNames);
        EXPECT_EQ(together.maxNameBytes, look.maxNameBytes);
        EXPECT_EQ(listing.error, alone.error);
        // Not sorted first, unlike the names of the look: the order is part of a listing's result.
        EXPECT_EQ(listing.names, alone.names);
        EXPECT_EQ(listing.folders, alone.folders);
        EXPECT_EQ(listing.details.size(), alone.details.size());
    }
    // The seven are "Name.txt", ".hidden", "sub", "closed", "link", "folder link" and "pipe".
    // Unlike a listing's file names, a look includes hidden entries, folders and pipes.
    EXPECT_EQ(fs.lookAtFolder(folder.path()).names.size(), 7);
    EXPECT_EQ(fs.lookAtFolder(folder.filePath(u"folder link"_s)).identity,
              fs.folderIdentity(folder.filePath(u"sub"_s)));
    EXPECT_FALSE(fs.lookAtFolder(folder.filePath(u"pipe"_s)).identity);
}

TEST(FilePath, SplitsAFullPathAtItsLastSeparator) {
    // The folder part keeps its separator, so joining is plain concatenation and gives back the
    // exact path, doubled separators included. A path without a separator has an empty folder, and
    // one that ends in a separator has an empty name.
    const struct {
        QString path;
        QString folder;
        QString name;
    } cases[] = {
        {u"/home/user/a.doc"_s, u"/home/user/"_s, u"a.doc"_s},
        {u"/a.doc"_s, u"/"_s, u"a.doc"_s},
        {u"a.doc"_s, QString(), u"a.doc"_s},
        {u"folder/"_s, u"folder/"_s, QString()},
        {u"/home//user/名前 1.txt"_s, u"/home//user/"_s, u"名前 1.txt"_s},
    };
    for (const auto& c : cases) {
        const FilePath path(c.path);
        EXPECT_EQ(path.folder, c.folder) << c.path.toStdString();
        EXPECT_EQ(path.name, c.name) << c.path.toStdString();
        EXPECT_EQ(path.joined(), c.path);
    }
}

}  // namespace
