/*
 * Checks how a batch of target names is planned: which files a run takes or skips, the verdict on
 * each, and the order in which renames can go. Tests fill temporary folders, have gatherListing
 * read the source and readDestination take the state of the destination, then hand both to
 * planBatch, which composes names from options, or to planNames, which is given them. The plan's
 * rows are turned into text lines and compared. Fixture tests go through planInto, which keeps the
 * listing and destination in shared members, so rows must be described before the next plan is
 * made.
 */
#include "naming/BatchPlan.h"
#include "platform/FileNameText.h"
#include "platform/PosixFileSystem.h"
#include "tests/support/FoldingFileSystem.h"
#include "tests/support/RecordingFileSystem.h"
#include "tests/support/TempFolder.h"

#include <QDateTime>
#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <numeric>
#include <optional>
#include <ostream>

// GoogleTest finds this printer by argument-dependent lookup. QString belongs to the global
// namespace, so the function has to stay outside the unnamed namespace below, where that lookup
// would not reach it.
void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}

using namespace Qt::Literals::StringLiterals;

namespace {

// 16 MiB, or 16,777,216 bytes: an existing file of exactly this size is still replaced by a dummy,
// while one byte more makes the verdict "exists".
constexpr qint64 kLargestReplaced = qint64(16) << 20;

// Takes its list by value, so the caller's list keeps its order. Expected and actual lines must
// both pass through here to be comparable.
QStringList sorted(QStringList lines) {
    lines.sort();
    return lines;
}

// Each text is read up to its terminating zero, so a name with a NUL inside cannot be given this
// way; tests that need one join it from QString pieces.
QStringList strings(std::initializer_list<const char16_t*> texts) {
    QStringList list;
    for (const char16_t* text : texts) list << QString::fromUtf16(text);
    return list;
}

// One line per row: "+" where a run takes the row, "-" where it skips it; sorted, so that
// expectations need not follow the listing's order.
QStringList describe(const BatchPlan& plan, const QList<ListedFile>& listing) {
    QStringList lines;
    // row.file is an index into the listing, so the listing must be the one the plan was made
    // from. The four texts go into a single arg call, which keeps a "%1" inside a file name from
    // being taken as a placeholder.
    for (const PlanRow& row : plan.rows)
        lines << u"%1 %2 → %3 %4"_s.arg(row.runs ? u"+"_s : u"-"_s, listing[row.file].name,
                                        row.target, QString(verdictCode(row.verdict)));
    return sorted(lines);
}

QStringList namesInOrder(const BatchPlan& plan, const QList<ListedFile>& listing) {
    QStringList names;
    // Two steps of indexing: order holds positions in plan.rows, and the row found there holds the
    // position in the listing.
    for (const qsizetype row : plan.order) names << listing[plan.rows[std::size_t(row)].file].name;
    return names;
}

// The plan carries its counts beside its rows. This recounts them from the rows, so that a verdict
// changed late in planning without its count being moved would show.
void expectCountsMatchRows(const BatchPlan& plan) {
    std::array<qint64, kVerdictCount> tally{};
    for (const PlanRow& row : plan.rows) ++tally[std::size_t(row.verdict)];
    EXPECT_EQ(plan.counts, tally);
}

// A failed ASSERT returns from this helper only, not from the test that called it. mkdir also
// reports failure when the folder is already there, so a name must be new.
void makeFolder(const TempFolder& folder, const QString& name) {
    ASSERT_TRUE(QDir(folder.path()).mkdir(name)) << name.toStdString();
}

// Sets the length without writing any data, which keeps files beyond 16 MiB cheap where the file
// system supports holes.
void makeSparseFile(const TempFolder& folder, const QString& name, qint64 size) {
    QFile file(folder.filePath(name));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.resize(size));
}

// Setting a time needs an open file. ReadWrite leaves the contents alone, whereas WriteOnly by
// itself would truncate the file and lose the length given to it before.
void setModified(const QString& path, const QDateTime& when) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.setFileTime(when, QFileDevice::FileModificationTime));
}

// Listed files with details but no labels, for plans of names given directly.
QList<ListedFile> listedNames(const QStringList& names) {
    // Details have to be present, even if default, because a listed file without them is refused
    // whatever its target name.
    QList<ListedFile> listing;
    for (const QString& name : names)
        listing.append({name, name, FileDetails{}, FileError::None, {}, {}, {}});
    return listing;
}

// GoogleTest builds a new fixture for each test, so the folders, options and recorded reads start
// afresh. Within one test they carry over from one planInto call to the next, including any option
// changed in between.
class BatchPlanTest : public testing::Test {
protected:
    BatchPlanTest() {
        options.AddExtension = true;
        options.Separator = u"_"_s;
    }

    // Reads the source folder and the destination as the window does, then plans; through
    // folding, as a destination that folds names would be read.
    BatchPlan planInto(const QString& folder, NameMode mode, bool folds = false) {
        // The two file systems record separately: a plan made with folds set leaves nothing in
        // files.read.
        RecordingFileSystem& used = folds ? folding : files;
        // Starts as a failure, so the check below passes only if gatherListing itself reports
        // success.
        FileError error = FileError::Other;
        listing = gatherListing(used, source.path(), formats, &error);
        EXPECT_EQ(error, FileError::None);
        // This is a snapshot, so everything a test wants to find in the destination must be
        // created before planInto is called. The source path goes along so that a destination that
        // is the source folder can be recognised.
        destination = readDestination(used, folder, source.path());
        EXPECT_EQ(destination.foldsNames, folds);
        options.Mode = mode;
        BatchPlan plan = planBatch(listing, options, content, destination, used);
        expectCountsMatchRows(plan);
        return plan;
    }

    // Reads the names from the listing of the latest planInto call; an older plan would be
    // described with the wrong files if the folder had changed since.
    QStringList rows(const BatchPlan& plan) const { return describe(plan, listing); }

    void addSources(std::initializer_list<const char16_t*> names) {
        for (const char16_t* name : names) source.addFile(QString::fromUtf16(name));
    }

    TempFolder source;
    TempFolder target;
    RecordingFileSystem files;
    FoldingFileSystem folding;
    NameOptions options;
    const DateFormats formats = japaneseDateFormats();
    // The bytes a dummy is to hold, six in all. An existing file with exactly these is
    // "unchanged"; one of six other bytes has to be read to be told apart.
    const QByteArray content = QByteArrayLiteral("stub\r\n");
    QList<ListedFile> listing;
    DestinationState destination;
};

// Goes through the verdicts in the order of their numeric values. The two label columns differ for
// Ok alone, where a dummy is created and a rename is carried out.
TEST(PlanVerdict, EveryVerdictHasAStableCodeAndItsLabels) {
    struct Row {
        Verdict verdict;
        const char* code;
        const char16_t* dummyLabel;
        const char16_t* renameLabel;
    };
    const Row rows[] = {
        {Verdict::Ok, "ok", u"作成", u"リネーム"},
        {Verdict::Unchanged, "unchanged", u"変更なし", u"変更なし"},
        {Verdict::Replaces, "replaces", u"置き換え", u"置き換え"},
        {Verdict::Merges, "merges", u"重複", u"重複"},
        {Verdict::Exists, "exists", u"名前が使われている", u"名前が使われている"},
        {Verdict::Chain, "chain", u"順序調整", u"順序調整"},
        {Verdict::Refused, "refused", u"使えない名前", u"使えない名前"},
        {Verdict::TooLong, "too-long", u"長すぎる名前", u"長すぎる名前"},
        {Verdict::Hidden, "hidden", u"隠しファイル", u"隠しファイル"},
        {Verdict::CaseClash, "case-clash", u"大文字小文字", u"大文字小文字"},
        {Verdict::FormClash, "form-clash", u"表記ゆれ（濁点の合成）", u"表記ゆれ（濁点の合成）"},
        {Verdict::UnknownField, "unknown-field", u"不明な差し込み項目", u"不明な差し込み項目"},
    };
    // Fatal on a mismatch, since the loop runs to kVerdictCount and would read past a shorter
    // table.
    ASSERT_EQ(std::size(rows), kVerdictCount);
    for (std::size_t i = 0; i < kVerdictCount; ++i) {
        const Row& row = rows[i];
        SCOPED_TRACE(row.code);
        // The values must run from 0 without gaps, because plan.counts is indexed by the verdict
        // itself.
        EXPECT_EQ(std::size_t(row.verdict), i);
        EXPECT_EQ(verdictCode(row.verdict), QLatin1StringView(row.code));
        EXPECT_EQ(verdictLabel(row.verdict, NameMode::Dummy), QString::fromUtf16(row.dummyLabel));
        EXPECT_EQ(verdictLabel(row.verdict, NameMode::Rename), QString::fromUtf16(row.renameLabel));
    }
}

// Each source name loses its extension and takes ".txt", so what stands at that name in the target
// folder, together with the other sources aiming at it, decides the verdict. The test needs a disk
// that keeps apart names differing in case or in composition; planInto confirms that the
// destination is read as such.
TEST_F(BatchPlanTest, DummyVerdictsFollowWhatStandsAtEachName) {
    addSources({u"new.doc",    u"same.doc",   u"other.doc", u"twin.doc", u"limit.doc",
                u"big.doc",    u"folder.doc", u"link.doc",  u"pipe.doc", u"dup.doc",
                u"dup.xls",    u"held.doc",   u"held.xls",  u"Mix.doc",  u"mix.doc",
                u"R.doc",      u"r.doc",      u"r.xls",     u"case.doc", u"\u00e9.doc",
                u"\u00fc.doc", u"u\u0308.doc"});
    target.addFile(u"same.txt"_s, content);
    target.addFile(u"other.txt"_s, "an older catalogue entry");
    target.addFile(u"twin.txt"_s, "STUB\r\n");  // the dummy's length, other bytes
    // These two files stand on either side of the limit: the first, at exactly 16 MiB, may be
    // replaced, and the second, one byte longer, may not.
    makeSparseFile(target, u"limit.txt"_s, kLargestReplaced);
    makeSparseFile(target, u"big.txt"_s, kLargestReplaced + 1);
    makeFolder(target, u"folder.txt"_s);
    makeFolder(target, u"held.txt"_s);
    // A link is never followed, even to a file that holds the dummy already.
    TempFolder outside;
    ASSERT_TRUE(
        QFile::link(outside.addFile(u"kept.txt"_s, content), target.filePath(u"link.txt"_s)));
    // Opening a pipe to read it would wait until something opens it for writing, so the verdict
    // has to come from the entry's type alone.
    ASSERT_EQ(::mkfifo(QFile::encodeName(target.filePath(u"pipe.txt"_s)).constData(), 0666), 0);
    // Neither this entry nor the next has the same bytes as the name wanted, case.txt and the
    // composed é.txt. The dummies are therefore still written, but marked with the kind of clash.
    target.addFile(u"CASE.TXT"_s);
    target.addFile(u"e\u0301.txt"_s);

    const BatchPlan plan = planInto(target.path(), NameMode::Dummy);
    // Names are compared first exactly, then by their folded form. R.doc and r.doc get distinct
    // targets and both run, marked as a case clash, while r.xls wants the very name r.txt that
    // r.doc has already taken, and so merges.
    EXPECT_EQ(rows(plan), sorted(strings({
                              u"+ new.doc → new.txt ok",
                              u"+ same.doc → same.txt unchanged",
                              u"+ other.doc → other.txt replaces",
                              u"+ twin.doc → twin.txt replaces",
                              u"+ limit.doc → limit.txt replaces",
                              u"- big.doc → big.txt exists",
                              u"- folder.doc → folder.txt exists",
                              u"- link.doc → link.txt exists",
                              u"- pipe.doc → pipe.txt exists",
                              // The first of a group runs as if alone and the others merge
                              // into it, unless its name is taken: then its blocker keeps
                              // them all out.
                              u"+ dup.doc → dup.txt ok",
                              u"- dup.xls → dup.txt merges",
                              u"- held.doc → held.txt exists",
                              u"- held.xls → held.txt exists",
                              // Kept apart here, but they collide on FAT or Windows.
                              u"+ Mix.doc → Mix.txt case-clash",
                              u"+ mix.doc → mix.txt case-clash",
                              u"+ R.doc → R.txt case-clash",
                              u"+ r.doc → r.txt case-clash",
                              u"- r.xls → r.txt merges",
                              u"+ case.doc → case.txt case-clash",
                              u"+ \u00e9.doc → \u00e9.txt form-clash",
                              u"+ \u00fc.doc → \u00fc.txt form-clash",
                              u"+ u\u0308.doc → u\u0308.txt form-clash",
                          })));
    // Only files of the dummy's length are read; nothing that is not a regular file.
    EXPECT_EQ(sorted(files.read),
              (QStringList{target.filePath(u"same.txt"_s), target.filePath(u"twin.txt"_s)}));
    // Dummies do not wait for one another, so their order is simply 0, 1, 2 and so on. Skipped
    // rows keep their place in it too.
    std::vector<qsizetype> listingOrder(plan.rows.size());
    std::iota(listingOrder.begin(), listingOrder.end(), 0);
    EXPECT_EQ(plan.order, listingOrder);
    EXPECT_EQ(plan.mode, NameMode::Dummy);
    // Both folders are given with a closing slash, which the temporary folders' own paths lack.
    EXPECT_EQ(plan.sourceFolder, source.path() + u'/');
    EXPECT_EQ(plan.destinationFolder, target.path() + u'/');
    // Verdicts that did not occur are left out, and the rest add up to the total: 2 + 1 + 3 + 2 +
    // 6 + 5 + 3 = 22.
    EXPECT_EQ(planSummary(plan),
              u"22 件：作成 2、変更なし 1、置き換え 3、重複 2、名前が使われている 6、"
              u"大文字小文字 5、表記ゆれ（濁点の合成） 3"_s);
}

// Beside the originals an existing file is a blocker rather than something to replace. The folder
// data.txt and the hidden .photo.txt give no rows of their own, since neither is listed, yet each
// still blocks the name it holds.
TEST_F(BatchPlanTest, DummiesInTheSourceFolderReplaceNothing) {
    addSources({u"notes.doc", u"Notes.TXT", u"photo.jpg", u"data.doc"});
    makeFolder(source, u"data.txt"_s);
    source.addFile(u".photo.txt"_s, content);
    // Another spelling of the source folder is still the source folder.
    TempFolder elsewhere;
    const QString alias = elsewhere.filePath(u"alias"_s);
    // The link's path shares no text with the source path, so isSource can hold only if the
    // folders themselves are compared and not their spelling.
    ASSERT_TRUE(QFile::link(source.path(), alias));

    const BatchPlan plain = planInto(alias, NameMode::Dummy);
    EXPECT_TRUE(destination.isSource);
    EXPECT_EQ(rows(plain), sorted(strings({
                               u"+ notes.doc → notes.txt case-clash",
                               u"+ Notes.TXT → Notes.txt case-clash",
                               u"+ photo.jpg → photo.txt ok",
                               u"- data.doc → data.txt exists",
                           })));

    // With "." as the head and no separator, notes.doc becomes .notes.txt. A name that is both
    // newly hidden and in a case clash is reported as the clash, so only .data.txt comes out as
    // hidden.
    options.AddHead = true;
    options.HeadText = u"."_s;
    options.Separator.clear();
    const BatchPlan hidden = planInto(source.path() + u'/', NameMode::Dummy);
    EXPECT_TRUE(destination.isSource);
    EXPECT_EQ(rows(hidden), sorted(strings({
                                u"+ notes.doc → .notes.txt case-clash",
                                u"+ Notes.TXT → .Notes.txt case-clash",
                                // Even a file that holds the dummy's bytes stays untouched.
                                u"- photo.jpg → .photo.txt exists",
                                u"+ data.doc → .data.txt hidden",
                            })));
    // No contents are compared when the destination is the source folder: an equal file there
    // would be kept out just like any other.
    EXPECT_TRUE(files.read.isEmpty());
}

// Each file gets "X_" in front, so b.doc wants X_b.doc, which wants X_X_b.doc, and so on to
// X_X_X_X_b.doc, which is free. A file can move only once the holder of its new name has moved.
// The verdict "chain" marks such a wait, and the last file of the chain is a plain "ok".
TEST_F(BatchPlanTest, RenamesWaitForTheFilesThatFreeTheirNames) {
    addSources({u"a.doc", u"b.doc", u"X_b.doc", u"X_X_b.doc", u"X_X_X_b.doc", u"c.doc", u"p.doc",
                u"X_p.doc", u"q.doc", u"X_q.doc", u"X_X_q.doc", u"cc.doc", u"\u00e9.doc"});
    // Folders are not listed and so will not move away. Those spelt exactly like a target block it
    // and everything waiting behind it; those differing in case or composition only bring a clash.
    for (const char16_t* folder :
         {u"X_c.doc", u"X_X_p.doc", u"x_x_x_q.doc", u"x_cc.doc", u"X_e\u0301.doc"})
        makeFolder(source, QString::fromUtf16(folder));
    options.AddHead = true;
    options.HeadText = u"X"_s;

    const BatchPlan plan = planInto(source.path(), NameMode::Rename);
    EXPECT_EQ(rows(plan), sorted(strings({
                              u"+ a.doc → X_a.doc ok",
                              u"+ b.doc → X_b.doc chain",
                              u"+ X_b.doc → X_X_b.doc chain",
                              u"+ X_X_b.doc → X_X_X_b.doc chain",
                              u"+ X_X_X_b.doc → X_X_X_X_b.doc ok",
                              u"- c.doc → X_c.doc exists",
                              // A chain whose end is taken, or skipped, frees nothing.
                              u"- p.doc → X_p.doc exists",
                              u"- X_p.doc → X_X_p.doc exists",
                              // A clash of case or form alone blocks nothing here.
                              u"+ q.doc → X_q.doc chain",
                              u"+ X_q.doc → X_X_q.doc chain",
                              u"+ X_X_q.doc → X_X_X_q.doc case-clash",
                              u"+ cc.doc → X_cc.doc case-clash",
                              u"+ \u00e9.doc → X_\u00e9.doc form-clash",
                          })));
    // A chain is placed where the listing first reaches one of its files and is written out from
    // its end, so X_X_X_b.doc comes before b.doc. Blocked rows stay at their own places: p.doc
    // stands ahead of the q chain and X_p.doc after it.
    EXPECT_EQ(
        namesInOrder(plan, listing),
        strings({u"a.doc", u"X_X_X_b.doc", u"X_X_b.doc", u"X_b.doc", u"b.doc", u"c.doc", u"cc.doc",
                 u"p.doc", u"X_X_q.doc", u"X_q.doc", u"q.doc", u"X_p.doc", u"\u00e9.doc"}));
    EXPECT_EQ(
        planSummary(plan),
        u"13 件：リネーム 2、名前が使われている 3、順序調整 5、大文字小文字 2、表記ゆれ（濁点の合成） 1"_s);
    // A rename is decided by names alone; no file is opened to compare contents.
    EXPECT_TRUE(files.read.isEmpty());
}

// Where the destination folds names, names equal but for case or form are one name: targets
// merge, and an entry spelt otherwise is the target itself.
TEST_F(BatchPlanTest, AFoldingDestinationTakesNamesEqualButForCaseAsOne) {
    addSources({u"Mix.doc", u"mix.doc", u"case.doc", u"kept.doc", u"\u00fc.doc", u"u\u0308.doc",
                u"\u00e9.doc", u"new.doc"});
    target.addFile(u"CASE.TXT"_s, "the user's own");
    target.addFile(u"KEPT.txt"_s, content);
    // Differs from the wanted é.txt in both case and composition at once, and still counts as that
    // very name; being a folder, it blocks it.
    makeFolder(target, u"e\u0301.TXT"_s);

    const BatchPlan plan = planInto(target.path(), NameMode::Dummy, true);
    EXPECT_EQ(rows(plan), sorted(strings({
                              u"+ Mix.doc → Mix.txt ok",
                              u"- mix.doc → mix.txt merges",
                              u"+ case.doc → case.txt replaces",
                              u"+ kept.doc → kept.txt unchanged",
                              // The decomposed spelling is listed first.
                              u"- \u00fc.doc → \u00fc.txt merges",
                              u"+ u\u0308.doc → u\u0308.txt ok",
                              u"- \u00e9.doc → \u00e9.txt exists",
                              u"+ new.doc → new.txt ok",
                          })));
}

// A rename into a folding folder: another spelling of a listed name waits for that file, and a
// change of letter case alone is the file's own name.
TEST_F(BatchPlanTest, AFoldingFolderChainsRenamesOnEverySpelling) {
    addSources({u"a.doc", u"B.doc", u"x_a.doc"});
    makeFolder(source, u"X_b.DOC"_s);
    options.AddHead = true;
    options.HeadText = u"X"_s;
    const BatchPlan plan = planInto(source.path(), NameMode::Rename, true);
    EXPECT_EQ(rows(plan), sorted(strings({
                              u"+ a.doc → X_a.doc chain",
                              u"- B.doc → X_B.doc exists",
                              u"+ x_a.doc → X_x_a.doc ok",
                          })));
    EXPECT_EQ(namesInOrder(plan, listing), strings({u"x_a.doc", u"a.doc", u"B.doc"}));
}

// Names given directly, for what the options cannot compose: a cycle, a file that keeps its
// name, a change of letter case only, and chains onto groups.
TEST_F(BatchPlanTest, RenamesOfGivenNamesOrderWhatCanBeOrdered) {
    // The pairs a and b swap names and so wait for each other without end. u2 keeps its name,
    // which stops u1 and then t. m1 leaves for m and frees its name for k, but m2 merges and
    // stays, which blocks v. r has no usable target, stays as well, and blocks s.
    const QList<std::pair<const char16_t*, const char16_t*>> renames = {
        {u"a", u"b"},   {u"b", u"a"},         {u"t", u"u1"}, {u"u1", u"u2"},
        {u"u2", u"u2"}, {u"a.TXT", u"a.txt"}, {u"m1", u"m"}, {u"m2", u"m"},
        {u"k", u"m1"},  {u"v", u"m2"},        {u"r", u""},   {u"s", u"r"},
    };
    for (const auto& [from, to] : renames) source.addFile(QString::fromUtf16(from));
    FileError error = FileError::Other;
    listing = gatherListing(files, source.path(), formats, &error);
    ASSERT_EQ(error, FileError::None);
    QStringList targets;
    // planNames pairs targets with files by position, and the table above is not in listing order,
    // so each target is looked up by the listed name.
    for (const ListedFile& file : listing)
        for (const auto& [from, to] : renames)
            if (file.name == QString::fromUtf16(from)) targets << QString::fromUtf16(to);
    // A name that found no partner would shift all later targets by one file, which makes going on
    // pointless.
    ASSERT_EQ(targets.size(), listing.size());

    const BatchPlan plan = planNames(listing, targets, NameMode::Rename, {},
                                     readDestination(files, source.path(), source.path()), files);
    expectCountsMatchRows(plan);
    // A change from a.TXT to a.txt is "ok" and no case clash, because the only entry it resembles
    // is the file being renamed. The refused row has an empty target, hence its two spaces in a
    // row.
    EXPECT_EQ(rows(plan), sorted(strings({
                              u"- a → b exists",
                              u"- b → a exists",
                              u"- t → u1 exists",
                              u"- u1 → u2 exists",
                              u"+ u2 → u2 unchanged",
                              u"+ a.TXT → a.txt ok",
                              u"+ m1 → m ok",
                              u"- m2 → m merges",
                              u"+ k → m1 chain",
                              u"- v → m2 exists",
                              u"- r →  refused",
                              u"- s → r exists",
                          })));
    // m1 moves up to stand just before k, which waits for it. The skipped rows, the cycle among
    // them, stay in listing order.
    EXPECT_EQ(namesInOrder(plan, listing), strings({u"a", u"a.TXT", u"b", u"m1", u"k", u"m2", u"r",
                                                    u"s", u"t", u"u1", u"u2", u"v"}));
}

// Planning that called itself once per waiting file would go 200,000 calls deep here, and one that
// searched the whole list for each file would take billions of steps.
TEST(BatchPlan, AChainOfAnyLengthIsOrderedFromItsEnd) {
    constexpr int kLength = 200000;
    QStringList names;
    for (int i = 0; i < kLength; ++i) names << u"f%1"_s.arg(i, 6, 10, QLatin1Char('0'));
    // Shifts the names by one: f000000 wants f000001, and so on, until the last file, f199999,
    // wants the unused name "free".
    QStringList targets = names.mid(1);
    targets << u"free"_s;
    // The state is put together by hand, so no files have to exist on disk. The names must still
    // be added, or each target would look free and no chain would form.
    DestinationState destination;
    destination.isSource = true;
    for (const QString& name : names) destination.names.add(name);
    PosixFileSystem files;

    const BatchPlan plan =
        planNames(listedNames(names), targets, NameMode::Rename, {}, destination, files);
    EXPECT_EQ(plan.counts[std::size_t(Verdict::Chain)], kLength - 1);
    EXPECT_EQ(plan.rows.back().verdict, Verdict::Ok);
    std::vector<qsizetype> fromTheEnd(kLength);
    // Counting up through reverse iterators puts 0 in the last place, which gives 199999, 199998,
    // down to 0.
    std::iota(fromTheEnd.rbegin(), fromTheEnd.rend(), 0);
    EXPECT_EQ(plan.order, fromTheEnd);
}

// Runs one file, a.doc, through options that change where or how its name appears. A head with a
// slash or a NUL makes something that is not a single file name, so it is refused although the
// rest of the name is fine.
TEST(BatchPlan, OptionsThatHideOrLeaveTheFolder) {
    struct Case {
        NameMode mode;
        QString head;  // null: no head at all
        QString separator;
        QString existing;  // a hidden file beside the source, or null
        QString row;
    };
    // System calls end a name at a NUL, so "x" would be all that was left of this one.
    const QString withNul = u"x"_s + QChar(0) + u"y"_s;
    const QList<Case> cases = {
        {NameMode::Dummy, QString(), u"_"_s, {}, u"+ a.doc → a.txt ok"_s},
        {NameMode::Rename, QString(), u"_"_s, {}, u"+ a.doc → a.doc unchanged"_s},
        {NameMode::Dummy, u"."_s, u""_s, {}, u"+ a.doc → .a.txt hidden"_s},
        {NameMode::Rename, u"."_s, u""_s, {}, u"+ a.doc → .a.doc hidden"_s},
        {NameMode::Rename, u"."_s, u""_s, u".a.doc"_s, u"- a.doc → .a.doc exists"_s},
        {NameMode::Dummy, u"../x"_s, u"_"_s, {}, u"- a.doc → ../x_a.txt refused"_s},
        {NameMode::Rename, u"sub/x"_s, u"_"_s, {}, u"- a.doc → sub/x_a.doc refused"_s},
        {NameMode::Dummy, withNul, u"_"_s, {}, u"- a.doc → "_s + withNul + u"_a.txt refused"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row.toStdString());
        TempFolder source;
        TempFolder target;
        source.addFile(u"a.doc"_s);
        if (!c.existing.isNull()) source.addFile(c.existing);
        NameOptions options;
        options.Mode = c.mode;
        options.AddExtension = true;
        // A null head and an empty one are different cases: only a null head switches the option
        // off.
        options.AddHead = !c.head.isNull();
        options.HeadText = c.head;
        options.Separator = c.separator;
        PosixFileSystem files;
        const QList<ListedFile> listing =
            gatherListing(files, source.path(), japaneseDateFormats(), nullptr);
        // A rename stays in the source folder, while dummies go to another one, so the dummy cases
        // meet an empty destination.
        const QString folder = c.mode == NameMode::Rename ? source.path() : target.path();
        const BatchPlan plan = planBatch(listing, options, "\r\n",
                                         readDestination(files, folder, source.path()), files);
        // Comparing with a one-line list also shows that the hidden file put beside the source was
        // not listed.
        EXPECT_EQ(describe(plan, listing), QStringList{c.row});
    }
}

// Hidden marks only a name that newly begins with ".": a listing given directly may hold
// hidden files.
TEST(BatchPlan, HiddenMeansANameNewlyBeginningWithAFullStop) {
    TempFolder empty;
    PosixFileSystem files;
    // ".profile" was hidden before, so ".profile.txt" is plain "ok"; "profile" becoming ".b.txt"
    // is marked as hidden but still runs.
    const BatchPlan plan = planNames(listedNames(strings({u".profile", u"profile"})),
                                     strings({u".profile.txt", u".b.txt"}), NameMode::Dummy, {},
                                     readDestination(files, empty.path(), QString()), files);
    EXPECT_EQ(plan.rows.at(0).verdict, Verdict::Ok);
    EXPECT_EQ(plan.rows.at(1).verdict, Verdict::Hidden);
    EXPECT_TRUE(plan.rows.at(1).runs);
}

// The limit applies to the composed target, not to the source name. Since ".doc" and ".txt" are
// equally long, the byte counts noted for dummies hold for both. Three kana take 9 bytes and the
// extension 4, so 13 go over a limit of 12 although the name has only 7 UTF-16 units.
TEST(BatchPlan, NameLengthIsCountedInUtf8Bytes) {
    struct Row {
        NameMode mode;
        bool head;  // "X_" in front
        const char16_t* name;
        Verdict verdict;
    };
    const Row rows[] = {
        {NameMode::Dummy, false, u"abcdefgh.doc", Verdict::Ok},  // 12 bytes, the limit
        {NameMode::Dummy, false, u"abcdefghi.doc", Verdict::TooLong},
        {NameMode::Dummy, false, u"ああ.doc", Verdict::Ok},         // 10 bytes
        {NameMode::Dummy, false, u"あああ.doc", Verdict::TooLong},  // 13 bytes in 7 units
        {NameMode::Dummy, false, u"😀😀.doc", Verdict::Ok},           // 12 bytes in 8 units
        {NameMode::Dummy, false, u"😀😀😀.doc", Verdict::TooLong},     // 16 bytes
        {NameMode::Rename, true, u"abcdefghij", Verdict::Ok},       // X_abcdefghij
        {NameMode::Rename, true, u"abcdefghijk", Verdict::TooLong},
        // A file keeps a name it already has, whatever the limit says.
        {NameMode::Rename, false, u"abcdefghijklmn", Verdict::Unchanged},
    };
    TempFolder empty;
    PosixFileSystem files;
    DestinationState destination = readDestination(files, empty.path(), QString());
    // Replaces the limit read from the disk with a small one, so that short names can reach it on
    // any file system.
    destination.maxNameBytes = 12;
    for (const Row& row : rows) {
        const QString name = QString::fromUtf16(row.name);
        SCOPED_TRACE(name.toStdString());
        NameOptions options;
        options.Mode = row.mode;
        options.AddExtension = true;
        options.AddHead = row.head;
        // Head and separator are set for all rows, but without AddHead neither enters the name.
        options.HeadText = u"X"_s;
        options.Separator = u"_"_s;
        const BatchPlan plan = planBatch(listedNames({name}), options, "\r\n", destination, files);
        EXPECT_EQ(plan.rows.at(0).verdict, row.verdict);
        // Of the verdicts in this table only TooLong keeps a row from running; an unchanged file
        // still counts as taken.
        EXPECT_EQ(plan.rows.at(0).runs, row.verdict != Verdict::TooLong);
    }
}

// Only index 5, "fine", is a usable name. The last file's target would be usable too, but its
// details could not be read, so it is refused on that ground, and its row is left without a
// target.
TEST(BatchPlan, NamesThatAreNoSingleFileNameAndUnreadFilesAreRefused) {
    QList<ListedFile> listing = listedNames(strings({u"f1", u"f2", u"f3", u"f4", u"f5", u"f6"}));
    listing.append({u"gone.doc"_s, u"gone.doc"_s, std::nullopt, FileError::NotFound, {}, {}, {}});
    const QStringList targets = {
        u""_s, u"."_s, u".."_s, u"a/b"_s, u"a"_s + QChar(0) + u"b"_s, u"fine"_s, u"gone.txt"_s};
    TempFolder empty;
    PosixFileSystem files;
    for (const NameMode mode : {NameMode::Dummy, NameMode::Rename}) {
        const BatchPlan plan = planNames(listing, targets, mode, {},
                                         readDestination(files, empty.path(), QString()), files);
        // Fatal, because the loop below reaches for seven rows by index.
        ASSERT_EQ(plan.rows.size(), 7u);
        for (std::size_t i = 0; i < 7; ++i) {
            SCOPED_TRACE(i);
            const PlanRow& row = plan.rows[i];
            EXPECT_EQ(row.verdict, i == 5 ? Verdict::Ok : Verdict::Refused);
            EXPECT_EQ(row.runs, i == 5);
            EXPECT_EQ(isProblem(row), i != 5);
        }
        // A file that could not be looked at has no name to show.
        EXPECT_TRUE(plan.rows[6].target.isEmpty());
    }
}

// A name in code page 932 composes from its reading, and a rename whose name is that reading
// again keeps the name's bytes. A name that reads as neither that nor UTF-8 is refused; the
// single bytes that the code page maps only for text files are no characters of a name.
TEST(BatchPlan, NamesComposeFromTheirReadingAndARenameThatAddsNothingKeepsTheBytes) {
    // A hex escape takes in every hex digit that follows it, so the text after one must begin with
    // some other character, as the "." does here and the "N" in the names below.
    const QByteArray test = "\x83\x65\x83\x58\x83\x67.doc";  // テスト.doc
    // An absent head means that the option is off, an empty one that it is on but adds nothing.
    // Both must give back the original bytes. As soon as a rename adds text, the whole name is
    // written in UTF-8, the part read from code page 932 included.
    const struct {
        const char* what;
        QByteArray name;
        NameMode mode;
        std::optional<QString> head;  // with an empty separator
        QByteArray target;
        Verdict verdict;
    } cases[] = {
        {"a rename that adds nothing", test, NameMode::Rename, {}, test, Verdict::Unchanged},
        {"a rename that adds an empty head", test, NameMode::Rename, u""_s, test,
         Verdict::Unchanged},
        {"a rename that adds a word", test, NameMode::Rename, u"R_"_s, u"R_テスト.doc"_s.toUtf8(),
         Verdict::Ok},
        {"a dummy", test, NameMode::Dummy, {}, u"テスト.txt"_s.toUtf8(), Verdict::Ok},
        {"a UTF-8 rename that adds nothing",
         u"写真.jpg"_s.toUtf8(),
         NameMode::Rename,
         {},
         u"写真.jpg"_s.toUtf8(),
         Verdict::Unchanged},
        {"text-file bytes, dummy", "\x80\xA0\xFDNN.bin", NameMode::Dummy, {}, {}, Verdict::Refused},
        {"text-file bytes, rename",
         "\x80\xA0\xFDNN.bin",
         NameMode::Rename,
         {},
         {},
         Verdict::Refused},
        {"text-file bytes among characters",
         "\x82\xA0\xFE\xFF",
         NameMode::Rename,
         {},
         {},
         Verdict::Refused},
        {"a lead byte alone, rename", "bad\x81.doc", NameMode::Rename, {}, {}, Verdict::Refused},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder source;
        // The name is given as bytes, since it need not be valid UTF-8.
        source.addFileNamed(c.name);
        PosixFileSystem files;
        const QList<ListedFile> listing =
            gatherListing(files, source.path(), japaneseDateFormats(), nullptr);
        ASSERT_EQ(listing.size(), 1);
        NameOptions options;
        options.Mode = c.mode;
        options.AddExtension = true;
        options.AddHead = c.head.has_value();
        // The separator keeps its default, which adds nothing: "R_" gives "R_テスト.doc" with a
        // single underscore.
        options.HeadText = c.head.value_or(QString());
        TempFolder target;
        const QString destination = c.mode == NameMode::Rename ? source.path() : target.path();
        const BatchPlan plan = planBatch(listing, options, "stub\r\n",
                                         readDestination(files, destination, source.path()), files);
        ASSERT_EQ(plan.rows.size(), 1u);
        // Compared as bytes, because two encodings of テスト would look alike as text. Refused rows
        // have an empty target and so match the empty arrays in the table.
        EXPECT_EQ(filenametext::toBytes(plan.rows[0].target), c.target);
        EXPECT_EQ(plan.rows[0].verdict, c.verdict);
    }
}

// The counts are listed out of order on purpose of the check: the summary must follow the order of
// the verdicts. Numbers are grouped in threes, and an empty plan gives the total alone.
TEST(BatchPlan, SummaryGivesTheTotalAndEachVerdictInItsOrder) {
    struct Case {
        NameMode mode;
        std::size_t rows;
        QList<std::pair<Verdict, qint64>> counts;
        QString summary;
    };
    const QList<Case> cases = {
        {NameMode::Dummy,
         32767,
         {{Verdict::Merges, 7}, {Verdict::Ok, 32700}, {Verdict::Replaces, 60}},
         u"32,767 件：作成 32,700、置き換え 60、重複 7"_s},
        {NameMode::Rename,
         123456,
         {{Verdict::FormClash, 1}, {Verdict::Chain, 123454}, {Verdict::Ok, 1}},
         u"123,456 件：リネーム 1、順序調整 123,454、表記ゆれ（濁点の合成） 1"_s},
        {NameMode::Dummy, 0, {}, u"0 件"_s},
    };
    for (const Case& c : cases) {
        BatchPlan plan;
        plan.mode = c.mode;
        // The rows stay at their defaults and do not agree with the counts set next. planSummary
        // takes the total from the number of rows and the rest from plan.counts.
        plan.rows.resize(c.rows);
        for (const auto& [verdict, count] : c.counts) plan.counts[std::size_t(verdict)] = count;
        EXPECT_EQ(planSummary(plan), c.summary);
    }
}

TEST_F(BatchPlanTest, ListingLooksAtEveryFileOnceWithItsLabels) {
    struct File {
        const char16_t* name;
        QDate modified;
        qint64 length;
        const char16_t* dateLabel;
        // Sizes are divided by 1024 per step and shown to one decimal after a comma: 1126 / 1024
        // is about 1.10, giving "1,1KB", and 2000000 / 1048576 is about 1.91, giving "1,9MB".
        const char16_t* sizeLabel;
    };
    // In listing order; the third shares the first one's day, not the second's, and the
    // fourth both the day and the length of the one before it.
    const File expected[] = {
        {u"A.doc", QDate(2002, 5, 20), 0, u"2002年5月20日", u"0,Byte"},
        {u"b.doc", QDate(2003, 1, 2), 1126, u"2003年1月2日", u"1,1KB"},
        {u"c.doc", QDate(2002, 5, 20), 2000000, u"2002年5月20日", u"1,9MB"},
        {u"d.doc", QDate(2002, 5, 20), 2000000, u"2002年5月20日", u"1,9MB"},
        {u"e.doc", QDate(2003, 1, 2), 0, u"2003年1月2日", u"0,Byte"},
    };
    for (const File& file : expected) {
        const QString name = QString::fromUtf16(file.name);
        makeSparseFile(source, name, file.length);
        // Has to come after the file is sized, since resizing updates the modification time. At
        // 23:59 local time, a label taken from the UTC date would show the next day in zones west
        // of Greenwich.
        setModified(source.filePath(name), QDateTime(file.modified, QTime(23, 59)));
    }
    FileError error = FileError::Other;
    const QList<ListedFile> listed = gatherListing(files, source.path(), formats, &error);
    EXPECT_EQ(error, FileError::None);
    ASSERT_EQ(listed.size(), qsizetype(std::size(expected)));
    for (qsizetype i = 0; i < listed.size(); ++i) {
        const File& file = expected[i];
        SCOPED_TRACE(i);
        EXPECT_EQ(listed[i].name, QString::fromUtf16(file.name));
        ASSERT_TRUE(listed[i].details.has_value());
        EXPECT_EQ(listed[i].details->length, file.length);
        EXPECT_EQ(listed[i].error, FileError::None);
        EXPECT_EQ(listed[i].dateLabel, QString::fromUtf16(file.dateLabel));
        EXPECT_EQ(listed[i].sizeLabel, QString::fromUtf16(file.sizeLabel));
    }

    // A folder that is not there gives an empty listing, and error changes from None to the
    // reason, which tells it from a folder without files.
    EXPECT_TRUE(gatherListing(files, source.filePath(u"missing"_s), formats, &error).isEmpty());
    EXPECT_EQ(error, FileError::NotFound);
}

// The listing may stay on screen for long; its drive must not be held meanwhile.
TEST(BatchPlan, ListingLetsGoOfTheFolder) {
    TempFolder root;
    QDir dir(root.path());
    ASSERT_TRUE(dir.mkdir(u"src"_s));
    root.addFile(u"src/a.doc"_s, "listed");
    PosixFileSystem files;
    ASSERT_EQ(gatherListing(files, root.filePath(u"src"_s), japaneseDateFormats(), nullptr).size(),
              1);
    ASSERT_TRUE(dir.rename(u"src"_s, u"old"_s));
    ASSERT_TRUE(dir.mkdir(u"src"_s));
    root.addFile(u"src/a.doc"_s, "new");
    // Asks the same object that made the listing, since that is where a folder kept open would
    // have its effect.
    const std::optional<FileDetails> details =
        files.details(root.filePath(u"src/a.doc"_s), nullptr);
    ASSERT_TRUE(details.has_value());
    EXPECT_EQ(details->length, 3);
}

// Unlike the listing, the destination's names take in hidden files and folders, because each of
// them can occupy a target name.
TEST_F(BatchPlanTest, DestinationHoldsEveryEntryAndKnowsTheSourceFolder) {
    target.addFile(u".hidden"_s);
    makeFolder(target, u"sub"_s);
    target.addFile(u"plain.txt"_s);

    const DestinationState other = readDestination(files, target.path(), source.path());
    EXPECT_FALSE(other.isSource);
    EXPECT_EQ(other.folder, target.path() + u'/');
    EXPECT_EQ(other.sourceFolder, source.path() + u'/');
    EXPECT_GT(other.maxNameBytes, 0);
    for (const QString& name : {u".hidden"_s, u"sub"_s, u"plain.txt"_s})
        EXPECT_TRUE(other.names.match(name, foldedKey(name), name).exact) << name.toStdString();

    // A closing slash makes no difference to whether the destination is the source folder.
    EXPECT_TRUE(readDestination(files, source.path() + u'/', source.path()).isSource);
    // A destination that does not exist reads as an empty one, with 255 bytes as the limit in
    // place of one asked from the disk, so names can still be judged against it.
    const DestinationState missing =
        readDestination(files, target.filePath(u"missing"_s), source.path());
    EXPECT_FALSE(missing.isSource);
    EXPECT_TRUE(missing.names.isEmpty());
    EXPECT_EQ(missing.maxNameBytes, 255);
}

}  // namespace
