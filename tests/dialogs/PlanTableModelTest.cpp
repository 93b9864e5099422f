/*
 * Checks the table model behind the plan list, and the colours of its verdicts, against real files
 * in temporary folders. A test adds source files, perhaps puts obstacles in the target folder, and
 * calls show, which lists the source, plans it with the names the test gives per file, and hands
 * plan and listing to the model. The tests then read cells, tool tips, fonts and tints back
 * through the model's roles, finding rows by original name because sorting and filtering move
 * them. Persistent indexes taken before a sort or a new plan show whether a selection would stay
 * on its file. The last part measures contrast without a model.
 */
#include "dialogs/PlanTableModel.h"

#include "dialogs/PlanRowOrder.h"
#include "dialogs/VerdictPresentation.h"
#include "naming/NameComposition.h"
#include "platform/PosixFileSystem.h"
#include "tests/support/CheckedModel.h"
#include "tests/support/TempFolder.h"

#include <QBrush>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFont>
#include <QIcon>
#include <QPersistentModelIndex>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <ostream>
#include <set>

// GoogleTest finds this by argument-dependent lookup, so it has to stand in QString's own global
// namespace; inside the unnamed namespace below it would not be found, and failures would not
// print the text in quotes.
void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}

using namespace Qt::Literals::StringLiterals;

namespace {

// Serves both as the content the plan would write and as the bytes of same.txt, which is how a
// target can count as unchanged.
const QByteArray kContent = DummyContent(u"控え"_s);

// Returns void because the ASSERT macros need it. A failed assertion leaves this helper but not
// the test that called it.
void writeFile(TempFolder& folder, const QString& name, qint64 size, const QDateTime& modified) {
    QFile file(folder.filePath(name));
    // Resizing gives the file its length without composing any content; opening it for writing has
    // already emptied a file of the same name.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.resize(size));
    // Comes after the resize, which would otherwise set the modification time to now, and while
    // the file is still open, as setFileTime requires.
    ASSERT_TRUE(file.setFileTime(modified, QFileDevice::FileModificationTime));
}

// Reads what a view would draw. An invalid value turns into an empty string, so a cell without
// data compares equal to QString().
QString cell(const PlanTableModel& model, int row, PlanColumn column) {
    return model.data(model.index(row, int(column)), Qt::DisplayRole).toString();
}

// Goes by table row, so the texts come in the order shown, after sorting and filtering, and not in
// listing order.
QStringList column(const PlanTableModel& model, PlanColumn which) {
    QStringList texts;
    for (int row = 0; row < model.rowCount(); ++row) texts << cell(model, row, which);
    return texts;
}

// A source folder and a destination on disk, planned with targets given per source name.
class PlanTableModelTest : public testing::Test {
protected:
    // The time is fixed at 9:15, so tests tell files apart by day; one that needs another time
    // calls writeFile itself.
    void addSource(const QString& name, qint64 size = 1, QDate day = QDate(2002, 5, 20)) {
        writeFile(source, name, size, QDateTime(day, QTime(9, 15)));
    }

    // Targets are looked up by source name, so a test need not know the order in which the listing
    // comes. A failed listing returns from here with the model unchanged, and the calling test
    // runs on.
    void show(NameMode mode, const std::map<QString, QString>& targets) {
        PosixFileSystem files;
        // Starts as a failure, so the assertion below passes only if gatherListing really reports
        // None.
        FileError error = FileError::Other;
        QList<ListedFile> listing = gatherListing(files, source.path(), formats, &error);
        ASSERT_EQ(error, FileError::None);
        QStringList names;
        // Throws when a listed file has no target, so every file in the source folder needs an
        // entry; entries for files that are not there do no harm.
        for (const ListedFile& file : listing) names << targets.at(file.name);
        // A rename stays in its folder, so the names it can collide with are those of the source
        // itself.
        const QString folder = mode == NameMode::Rename ? source.path() : target.path();
        BatchPlan plan = planNames(listing, names, mode, content,
                                   readDestination(files, folder, source.path()), files);
        // Stands last because planNames above still reads the listing that is given away here.
        model.setPlan(std::move(plan), std::move(listing));
    }

    // The table row that shows the file of this name.
    int rowOf(const QString& name) const {
        // Compares the displayed original name, so a row hidden by the problem filter counts as
        // missing. The failure is recorded and row 0 returned, which lets the test go on to its
        // other checks.
        for (int row = 0; row < model.rowCount(); ++row)
            if (cell(model, row, PlanColumn::OriginalName) == name) return row;
        ADD_FAILURE() << "no row for " << name.toStdString();
        return 0;
    }

    TempFolder source;
    TempFolder target;
    // Read by show at the time of the call, so a test can assign another content between two
    // plans.
    StubContent content = kContent;
    const DateFormats formats = japaneseDateFormats();
    // Built from formats, so it must stay declared after it: members are initialised in the order
    // of their declaration.
    PlanTableModel model{formats};
    // Holds the address of model and is declared after it, so it is destroyed first.
    CheckedModel checked{&model};
};

TEST_F(PlanTableModelTest, ShowsEachFileWithItsNamesDateSizeAndVerdict) {
    addSource(u"a.doc"_s, 1126, QDate(2002, 5, 20));
    writeFile(source, u"b.xls"_s, 1234567, QDateTime(QDate(2010, 1, 2), QTime(23, 5)));
    show(NameMode::Dummy, {{u"a.doc"_s, u"a.txt"_s}, {u"b.xls"_s, u"b.txt"_s}});

    EXPECT_EQ(model.rowCount(), 2);
    EXPECT_EQ(model.columnCount(), 5);
    QStringList headers;
    for (int c = 0; c < model.columnCount(); ++c)
        headers << model.headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
    EXPECT_EQ(headers,
              (QStringList{u"元の名前"_s, u"新しい名前"_s, u"日付"_s, u"サイズ"_s, u"判定"_s}));

    // The hour has no leading zero while the minutes keep theirs, and the size is grouped in
    // thousands: 1126 bytes read as 1,126.
    const QStringList first{u"a.doc"_s, u"a.txt"_s, u"2002/05/20 9:15"_s, u"1,126"_s, u"作成"_s};
    const QStringList second{u"b.xls"_s, u"b.txt"_s, u"2010/01/02 23:05"_s, u"1,234,567"_s,
                             u"作成"_s};
    for (const auto& [row, expected] : {std::pair{0, first}, std::pair{1, second}}) {
        QStringList texts;
        for (int c = 0; c < model.columnCount(); ++c) texts << cell(model, row, PlanColumn(c));
        EXPECT_EQ(texts, expected);
    }
    EXPECT_EQ(model.data(model.index(0, int(PlanColumn::Size)), Qt::TextAlignmentRole).toInt(),
              int(Qt::AlignRight | Qt::AlignVCenter));
    // An invalid value leaves the alignment to the view; the size column sets its own so that
    // digits line up.
    EXPECT_EQ(model.data(model.index(0, int(PlanColumn::OriginalName)), Qt::TextAlignmentRole),
              QVariant());
    ASSERT_NE(model.plan(), nullptr);
    EXPECT_EQ(model.listing().size(), 2);

    // Drops the plan along with the rows, so plan() is null again and callers have to test it
    // before use.
    model.clear();
    EXPECT_EQ(model.rowCount(), 0);
    EXPECT_EQ(model.plan(), nullptr);
}

// One source file, the target name handed to the planner for it, and the verdict that should come
// of it. An empty target stands for a name that could not be composed and gives Refused.
struct VerdictCase {
    Verdict verdict;
    QString name;
    QString target;
};

TEST_F(PlanTableModelTest, EveryVerdictHasItsLabelItsColourAndSkippedRowsStandOut) {
    // Dummy mode gives every verdict but Chain, which a rename gives.
    target.addFile(u"same.txt"_s, kContent);
    target.addFile(u"other.txt"_s, "an older catalogue entry");
    ASSERT_TRUE(QDir(target.path()).mkdir(u"folder.txt"_s));
    target.addFile(u"case.txt"_s);
    // An e followed by a combining accent, while form.doc asks for the single accented letter: the
    // two look the same but differ in code points, hence FormClash. In the same way case.txt
    // differs from Case.txt by letter case alone.
    target.addFile(u"e\u0301.txt"_s);
    // The obstacles above decide most of these verdicts. dup.xls merges because dup.doc comes
    // before it in the listing, and 300 letters exceed the 255 bytes that common file systems
    // allow a name.
    const std::vector<VerdictCase> dummyCases = {
        {Verdict::Ok, u"ok.doc"_s, u"ok.txt"_s},
        {Verdict::Unchanged, u"same.doc"_s, u"same.txt"_s},
        {Verdict::Replaces, u"other.doc"_s, u"other.txt"_s},
        // The first of a merge is written as if alone.
        {Verdict::Ok, u"dup.doc"_s, u"dup.txt"_s},
        {Verdict::Merges, u"dup.xls"_s, u"dup.txt"_s},
        {Verdict::Exists, u"folder.doc"_s, u"folder.txt"_s},
        {Verdict::Refused, u"bad.doc"_s, QString()},
        {Verdict::TooLong, u"long.doc"_s, QString(300, u'x')},
        {Verdict::Hidden, u"hid.doc"_s, u".hid.txt"_s},
        {Verdict::CaseClash, u"Case.doc"_s, u"Case.txt"_s},
        {Verdict::FormClash, u"form.doc"_s, u"\u00e9.txt"_s},
    };
    // Gathers the verdicts met over all three calls of check, so that a verdict added without a
    // case here fails the count at the end.
    std::set<Verdict> seen;
    const auto check = [&](NameMode mode, const std::vector<VerdictCase>& cases) {
        std::map<QString, QString> targets;
        for (const VerdictCase& c : cases) {
            addSource(c.name);
            targets[c.name] = c.target;
        }
        show(mode, targets);
        // Holds only if the source folder has no files but those of the cases, which is why the
        // files of one round are removed before the next.
        ASSERT_EQ(model.rowCount(), int(cases.size()));
        for (const VerdictCase& c : cases) {
            SCOPED_TRACE(c.name.toStdString());
            const int row = rowOf(c.name);
            const PlanRow& planRow = model.planRow(row);
            EXPECT_EQ(planRow.verdict, c.verdict);
            seen.insert(planRow.verdict);
            const QModelIndex judgement = model.index(row, int(PlanColumn::Judgement));
            // The label depends on the mode too: Ok reads 作成 for a dummy and リネーム for a rename.
            EXPECT_EQ(judgement.data().toString(), verdictLabel(c.verdict, mode));
            EXPECT_EQ(judgement.data(Qt::ForegroundRole).value<QBrush>().color(),
                      verdictColour(c.verdict));
            EXPECT_FALSE(judgement.data(Qt::DecorationRole).value<QIcon>().isNull());
            const QString tip = judgement.data(Qt::ToolTipRole).toString();
            // Compares the beginning only, since lines about a clashing file or about skipping may
            // follow the explanation.
            EXPECT_TRUE(tip.startsWith(verdictExplanation(c.verdict, mode))) << tip.toStdString();
            EXPECT_EQ(tip.contains(u"スキップ"), !planRow.runs);
            // The tint has to cover the whole row, so a single column without it, or one tinted in
            // a row that runs, is a failure.
            for (int c2 = 0; c2 < kPlanColumnCount; ++c2) {
                const QVariant tint = model.index(row, c2).data(Qt::BackgroundRole);
                EXPECT_EQ(tint.isValid(), !planRow.runs) << "column " << c2;
                if (tint.isValid()) {
                    EXPECT_EQ(tint.value<QBrush>().color(), skippedRowTint());
                }
            }
            // A row that runs may give no font at all or one that is not struck out; a skipped row
            // must give a struck-out one.
            const QVariant font = model.index(row, int(PlanColumn::NewName)).data(Qt::FontRole);
            EXPECT_EQ(font.isValid() && font.value<QFont>().strikeOut(), !planRow.runs);
        }
    };
    check(NameMode::Dummy, dummyCases);
    // The first of a merge runs, the other is skipped.
    EXPECT_TRUE(model.planRow(rowOf(u"dup.doc"_s)).runs);
    EXPECT_FALSE(model.planRow(rowOf(u"dup.xls"_s)).runs);

    for (const VerdictCase& c : dummyCases) QFile::remove(source.filePath(c.name));
    // a.doc wants R_a.doc, which is still in use but moves on to R_R_a.doc in the same batch. So
    // a.doc gets Chain and waits its turn, while R_a.doc itself is plain Ok.
    check(NameMode::Rename, {{Verdict::Chain, u"a.doc"_s, u"R_a.doc"_s},
                             {Verdict::Ok, u"R_a.doc"_s, u"R_R_a.doc"_s}});
    EXPECT_EQ(cell(model, rowOf(u"a.doc"_s), PlanColumn::Judgement), u"順序調整");
    EXPECT_EQ(cell(model, rowOf(u"R_a.doc"_s), PlanColumn::Judgement), u"リネーム");

    // A comment with a field the program does not know gives its warning to every row.
    for (const QString& name : {u"a.doc"_s, u"R_a.doc"_s}) QFile::remove(source.filePath(name));
    // show passes this member to the planner, so the round below is planned with the unknown field
    // although u.txt itself is free.
    content = StubContent(u"{不明}"_s, QString());
    check(NameMode::Dummy, {{Verdict::UnknownField, u"u.doc"_s, u"u.txt"_s}});

    EXPECT_EQ(seen.size(), kVerdictCount);
    std::set<QRgb> colours;
    // Casting the counter relies on the verdicts being numbered from 0 without gaps. Two verdicts
    // sharing a colour would make the set smaller than the count.
    for (std::size_t v = 0; v < kVerdictCount; ++v) colours.insert(verdictColour(Verdict(v)).rgb());
    EXPECT_EQ(colours.size(), kVerdictCount);
}

// The listing is written by hand because such a moment is hard to bring about on disk. b.doc has
// no details, so its date and size stay empty, and it is refused although b.txt would be a usable
// name.
TEST_F(PlanTableModelTest, AFileThatCannotBeLookedAtSaysWhy) {
    // As gatherListing leaves a file that vanished or was locked between listing and look.
    QList<ListedFile> listing{
        {u"a.doc"_s,
         u"a.doc"_s,
         FileDetails{{QDate(2002, 5, 20), QTime(9, 15)}, 1, true},
         FileError::None,
         {},
         {},
         {}},
        {u"b.doc"_s, u"b.doc"_s, std::nullopt, FileError::AccessDenied, {}, {}, {}},
    };
    PosixFileSystem files;
    BatchPlan plan = planNames(listing, {u"a.txt"_s, u"b.txt"_s}, NameMode::Dummy, kContent,
                               readDestination(files, target.path(), source.path()), files);
    model.setPlan(std::move(plan), listing);
    const int row = rowOf(u"b.doc"_s);
    EXPECT_EQ(cell(model, row, PlanColumn::Judgement), u"使えない名前");
    EXPECT_EQ(cell(model, row, PlanColumn::Modified), QString());
    EXPECT_EQ(cell(model, row, PlanColumn::Size), QString());
    // The reason the file could not be read takes the place of the verdict's general explanation;
    // the line about skipping follows as usual.
    EXPECT_EQ(model.index(row, int(PlanColumn::Judgement)).data(Qt::ToolTipRole).toString(),
              u"アクセスが拒否されました\n実行時はスキップします");
    EXPECT_EQ(cell(model, rowOf(u"a.doc"_s), PlanColumn::Modified), u"2002/05/20 9:15");
}

// A code page 932 name shows its reading, in both columns where a rename adds nothing to it; a
// name that reads as nothing shows its bytes.
TEST_F(PlanTableModelTest, NamesThatAreNotUtf8ShowTheirReadingOrTheirBytes) {
    source.addFileNamed("\x83\x65\x83\x58\x83\x67.doc");
    // A hexadecimal escape runs on as long as hexadecimal digits follow. The letter N is not one,
    // so it ends the last escape; a letter from A to F there would be swallowed.
    source.addFileNamed("\x80\xA0\xFDNN.bin");
    PosixFileSystem files;
    QList<ListedFile> listing = gatherListing(files, source.path(), formats, nullptr);
    NameOptions options;
    options.Mode = NameMode::Rename;
    // Lets the planner compose the names itself, unlike show. The options add nothing, so the
    // first file keeps its name and is judged unchanged.
    BatchPlan plan = planBatch(listing, options, {},
                               readDestination(files, source.path(), source.path()), files);
    model.setPlan(std::move(plan), std::move(listing));
    const int cp932 = rowOf(u"テスト.doc"_s);
    EXPECT_EQ(cell(model, cp932, PlanColumn::NewName), u"テスト.doc");
    EXPECT_EQ(cell(model, cp932, PlanColumn::Judgement), u"変更なし");
    const int unreadable = rowOf(u"\\x80\\xA0\\xFDNN.bin"_s);
    EXPECT_EQ(cell(model, unreadable, PlanColumn::NewName), QString());
    EXPECT_EQ(cell(model, unreadable, PlanColumn::Judgement), u"使えない名前");
    EXPECT_EQ(model.index(unreadable, int(PlanColumn::Judgement)).data(Qt::ToolTipRole).toString(),
              u"ファイル名の文字コードを読めません\n実行時はスキップします");
}

// b.doc and c.doc share the size 20, and a.doc and c.doc share a verdict; these are the ties.
// Descending order is not ascending order reversed: by size it gives d, a, b, c, with b still
// before c.
TEST_F(PlanTableModelTest, SortsByEveryColumnBothWaysKeepingTiesInListingOrder) {
    addSource(u"a.doc"_s, 300, QDate(2005, 1, 1));
    addSource(u"b.doc"_s, 20, QDate(2001, 1, 1));
    addSource(u"c.doc"_s, 20, QDate(2010, 1, 1));
    addSource(u"d.doc"_s, 1000, QDate(2003, 1, 1));
    // Its bytes differ from the planned content, so b.doc is judged a replacement and the
    // judgement column has three values to sort.
    target.addFile(u"Y.txt"_s, "older");
    show(NameMode::Dummy, {{u"a.doc"_s, u"z.txt"_s},
                           {u"b.doc"_s, u"Y.txt"_s},
                           {u"c.doc"_s, u"x.txt"_s},
                           {u"d.doc"_s, u".d.txt"_s}});
    ASSERT_EQ(column(model, PlanColumn::Judgement),
              (QStringList{u"作成"_s, u"置き換え"_s, u"作成"_s, u"隠しファイル"_s}));

    const struct {
        PlanColumn column;
        Qt::SortOrder order;
        const char* expected;  // the original names' letters, top to bottom
    } cases[] = {
        {PlanColumn::OriginalName, Qt::AscendingOrder, "abcd"},
        {PlanColumn::OriginalName, Qt::DescendingOrder, "dcba"},
        // Letter case aside: .d, x, Y, z.
        {PlanColumn::NewName, Qt::AscendingOrder, "dcba"},
        {PlanColumn::NewName, Qt::DescendingOrder, "abcd"},
        {PlanColumn::Modified, Qt::AscendingOrder, "bdac"},
        {PlanColumn::Modified, Qt::DescendingOrder, "cadb"},
        {PlanColumn::Size, Qt::AscendingOrder, "bcad"},
        {PlanColumn::Size, Qt::DescendingOrder, "dabc"},
        // In the verdicts' order: 作成, 置き換え, 隠しファイル.
        {PlanColumn::Judgement, Qt::AscendingOrder, "acbd"},
        {PlanColumn::Judgement, Qt::DescendingOrder, "dbac"},
    };
    // The sorts follow one another on the same model, so each starts from the order the last one
    // left. Dates descending put c before b, yet sizes ascending then show b first: ties go by the
    // listing, not by the previous order.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(int(c.column)) +
                     (c.order == Qt::AscendingOrder ? " up" : " down"));
        // The row that is current before the sort stays on its file.
        const QPersistentModelIndex current = model.index(rowOf(u"b.doc"_s), 1);
        model.sort(int(c.column), c.order);
        QString letters;
        for (const QString& name : column(model, PlanColumn::OriginalName)) letters += name.front();
        EXPECT_EQ(letters, QString::fromLatin1(c.expected));
        EXPECT_EQ(current.row(), rowOf(u"b.doc"_s));
        EXPECT_EQ(current.column(), 1);
    }

    // A new plan keeps the sort chosen last.
    model.sort(int(PlanColumn::Modified), Qt::DescendingOrder);
    // The plan comes in through setPlan without another call of sort. By date, newest first, the
    // files are c of 2010, a of 2005, d of 2003 and b of 2001.
    show(NameMode::Dummy, {{u"a.doc"_s, u"a.txt"_s},
                           {u"b.doc"_s, u"b.txt"_s},
                           {u"c.doc"_s, u"c.txt"_s},
                           {u"d.doc"_s, u"d.txt"_s}});
    EXPECT_EQ(column(model, PlanColumn::OriginalName),
              (QStringList{u"c.doc"_s, u"a.doc"_s, u"d.doc"_s, u"b.doc"_s}));
}

TEST_F(PlanTableModelTest, APlanComposedAgainKeepsThePersistentRowsOnTheirFiles) {
    for (const QString& name : {u"a.doc"_s, u"b.doc"_s, u"c.doc"_s}) addSource(name);
    show(NameMode::Dummy,
         {{u"a.doc"_s, u"3.txt"_s}, {u"b.doc"_s, u"2.txt"_s}, {u"c.doc"_s, u"1.txt"_s}});
    // New names ascending put c.doc with 1.txt on top, then b.doc, then a.doc, the reverse of the
    // listing, so a table row and a listing position cannot be mistaken for each other.
    model.sort(int(PlanColumn::NewName), Qt::AscendingOrder);
    const QPersistentModelIndex onB = model.index(rowOf(u"b.doc"_s), 2);
    const QPersistentModelIndex onC = model.index(rowOf(u"c.doc"_s), 0);
    ASSERT_EQ(onC.row(), 0);

    // The same files composed again: c.doc's name now sorts last, and only b.doc's is hidden.
    PosixFileSystem files;
    // The names are given in listing order, a, b, c, whatever the table's sort. Sorted again they
    // read .2.txt, 1.txt, 3.txt, which moves b.doc to row 0 and c.doc to row 2.
    BatchPlan plan =
        planNames(model.listing(), {u"1.txt"_s, u".2.txt"_s, u"3.txt"_s}, NameMode::Dummy, kContent,
                  readDestination(files, target.path(), source.path()), files);
    // A reset would invalidate every persistent index and so lose a view's selection. The new plan
    // has to arrive as one data change instead.
    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    model.replacePlan(std::move(plan));
    EXPECT_EQ(reset.count(), 0);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(column(model, PlanColumn::NewName),
              (QStringList{u".2.txt"_s, u"1.txt"_s, u"3.txt"_s}));
    EXPECT_EQ(onB.row(), 0);
    EXPECT_EQ(onB.column(), 2);
    EXPECT_EQ(onC.row(), 2);

    // A row that the filter no longer shows lets go of its persistent index.
    model.setProblemsOnly(true);
    ASSERT_EQ(column(model, PlanColumn::OriginalName), QStringList{u"b.doc"_s});
    const QPersistentModelIndex onlyRow = model.index(0, 1);
    // Now b.doc has an ordinary name too, so under the filter the table becomes empty.
    BatchPlan plain =
        planNames(model.listing(), {u"1.txt"_s, u"2.txt"_s, u"3.txt"_s}, NameMode::Dummy, kContent,
                  readDestination(files, target.path(), source.path()), files);
    model.replacePlan(std::move(plain));
    EXPECT_EQ(model.rowCount(), 0);
    EXPECT_FALSE(onlyRow.isValid());
}

TEST_F(PlanTableModelTest, TheProblemFilterKeepsSkippedReplacedHiddenMergedAndClashingRows) {
    target.addFile(u"other.txt"_s, "older");
    ASSERT_TRUE(QDir(target.path()).mkdir(u"folder.txt"_s));
    const std::map<QString, QString> targets = {
        {u"ok.doc"_s, u"ok.txt"_s},         {u"other.doc"_s, u"other.txt"_s},
        {u"dup.doc"_s, u"dup.txt"_s},       {u"dup.xls"_s, u"dup.txt"_s},
        {u"folder.doc"_s, u"folder.txt"_s}, {u"bad.doc"_s, QString()},
        {u"hid.doc"_s, u".hid.txt"_s},      {u"fine.doc"_s, u"fine.txt"_s},
        {u"Mix.doc"_s, u"Mix.txt"_s},       {u"mix.doc"_s, u"mix.txt"_s},
    };
    // Walks the map for its names alone; show looks the targets up again by name.
    for (const auto& [name, unused] : targets) addSource(name);
    show(NameMode::Dummy, targets);
    // Sorting before the filter goes on lets the check below show that filtering keeps the chosen
    // order.
    model.sort(int(PlanColumn::Judgement), Qt::DescendingOrder);
    ASSERT_EQ(model.rowCount(), 10);

    model.setProblemsOnly(true);
    EXPECT_TRUE(model.problemsOnly());
    // Still in the sort order: 大文字小文字 (written here, but one name on FAT), 隠しファイル,
    // 使えない名前, 名前が使われている, 重複, 置き換え.
    EXPECT_EQ(column(model, PlanColumn::OriginalName),
              (QStringList{u"Mix.doc"_s, u"mix.doc"_s, u"hid.doc"_s, u"bad.doc"_s, u"folder.doc"_s,
                           u"dup.xls"_s, u"other.doc"_s}));
    for (int row = 0; row < model.rowCount(); ++row)
        EXPECT_TRUE(needsAttention(model.planRow(row)));

    model.setProblemsOnly(false);
    EXPECT_EQ(model.rowCount(), 10);
    // Ten rows come down to seven and back. Plain Ok rows sort last here: dup.doc at row 7, then
    // these two. dup.doc was filtered out as well, because the first of a merge runs normally.
    EXPECT_EQ(column(model, PlanColumn::OriginalName).mid(8),
              (QStringList{u"fine.doc"_s, u"ok.doc"_s}));
}

}  // namespace

namespace {

// The last line of a row's verdict tool tip that names another file, if any.
QString clashLine(const PlanTableModel& model, int row) {
    const QStringList lines =
        model.index(row, int(PlanColumn::Judgement)).data(Qt::ToolTipRole).toString().split(u'\n');
    return lines.size() > 1 && lines[1] != u"実行時はスキップします" ? lines[1] : QString();
}

// A merge is told from both sides: the file that is written lists those it keeps from running, and
// each of those names the one that goes first. Clashes of letter case also give the source name,
// since both names come from this batch.
TEST_F(PlanTableModelTest, AToolTipNamesTheFileARowClashesWith) {
    target.addFile(u"other.txt"_s, "old bytes");
    ASSERT_TRUE(QDir(target.path()).mkdir(u"folder.txt"_s));
    for (const QString& name : {u"dup.doc"_s, u"dup.xls"_s, u"dup.csv"_s, u"Case.doc"_s,
                                u"case.doc"_s, u"other.doc"_s, u"folder.doc"_s, u"ok.doc"_s})
        addSource(name);
    show(NameMode::Dummy, {{u"dup.doc"_s, u"dup.txt"_s},
                           {u"dup.xls"_s, u"dup.txt"_s},
                           {u"dup.csv"_s, u"dup.txt"_s},
                           {u"Case.doc"_s, u"Case.txt"_s},
                           {u"case.doc"_s, u"case.txt"_s},
                           {u"other.doc"_s, u"other.txt"_s},
                           {u"folder.doc"_s, u"folder.txt"_s},
                           {u"ok.doc"_s, u"ok.txt"_s}});
    // The listing is in name order: dup.csv comes first and is the one written.
    const std::pair<QString, QString> expected[] = {
        {u"dup.csv"_s, u"同じ名前のため実行しないファイル：「dup.doc」、「dup.xls」"_s},
        {u"dup.doc"_s, u"同じ名前で先に実行するファイル：「dup.csv」"_s},
        {u"dup.xls"_s, u"同じ名前で先に実行するファイル：「dup.csv」"_s},
        {u"Case.doc"_s, u"ぶつかる名前：「case.txt」（「case.doc」から）"_s},
        {u"case.doc"_s, u"ぶつかる名前：「Case.txt」（「Case.doc」から）"_s},
        {u"other.doc"_s, u"置き換えるファイル：「other.txt」"_s},
        {u"folder.doc"_s, u"この名前を使っているもの：「folder.txt」"_s},
        {u"ok.doc"_s, QString()},
    };
    for (const auto& [name, line] : expected) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_EQ(clashLine(model, rowOf(name)), line);
    }

    // In a rename, the file that frees a name first, and the one that keeps it.
    for (const QString& name : QDir(source.path()).entryList(QDir::Files))
        QFile::remove(source.filePath(name));
    addSource(u"a.doc"_s);
    addSource(u"b.doc"_s);
    addSource(u"c.doc"_s);
    // a.doc wants the name of b.doc, which itself moves to x.doc, so b.doc has to be renamed
    // first.
    show(NameMode::Rename,
         {{u"a.doc"_s, u"b.doc"_s}, {u"b.doc"_s, u"x.doc"_s}, {u"c.doc"_s, u"c.doc"_s}});
    EXPECT_EQ(clashLine(model, rowOf(u"a.doc"_s)), u"先にリネームするファイル：「b.doc」");
    // Here c.doc keeps its own name, so nothing will free it and a.doc is told who holds it.
    show(NameMode::Rename,
         {{u"a.doc"_s, u"c.doc"_s}, {u"b.doc"_s, u"x.doc"_s}, {u"c.doc"_s, u"c.doc"_s}});
    EXPECT_EQ(clashLine(model, rowOf(u"a.doc"_s)), u"この名前を使っているもの：「c.doc」");
}

// WCAG 2 relative luminance and contrast ratio.
double luminance(const QColor& colour) {
    // Undoes the sRGB transfer curve, since the weights below apply to linear light; near black
    // the curve is a straight line.
    const auto linear = [](double c) {
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    // The weights add up to 1, so white gives 1 and black gives 0.
    return 0.2126 * linear(colour.redF()) + 0.7152 * linear(colour.greenF()) +
           0.0722 * linear(colour.blueF());
}

double contrast(const QColor& a, const QColor& b) {
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

TEST(VerdictPresentation, EveryVerdictColourReadsOnWhiteAndOnTheTintOfSkippedRows) {
    // A check of the check: the tint's own contrast on white is far below the line.
    EXPECT_LT(contrast(skippedRowTint(), Qt::white), 1.5);
    EXPECT_NEAR(contrast(Qt::black, Qt::white), 21.0, 1e-9);
    for (std::size_t v = 0; v < kVerdictCount; ++v) {
        SCOPED_TRACE(verdictLabel(Verdict(v), NameMode::Dummy).toStdString());
        // 4.5 is the WCAG AA minimum for text of normal size. The tint is darker than white, so a
        // dark colour that just passes here can still fail on a skipped row.
        EXPECT_GE(contrast(verdictColour(Verdict(v)), Qt::white), 4.5);
        EXPECT_GE(contrast(verdictColour(Verdict(v)), skippedRowTint()), 4.5);
    }
}

TEST_F(PlanTableModelTest, AListingReadAgainKeepsTheSelectionOnItsFiles) {
    for (const QString& name : {u"a.doc"_s, u"b.doc"_s, u"c.doc"_s}) addSource(name);
    // Has an entry for 0.doc before that file exists, so the same map serves both listings; the
    // one for c.doc simply goes unused the second time.
    const std::map<QString, QString> targets = {{u"a.doc"_s, u"a.txt"_s},
                                                {u"b.doc"_s, u"b.txt"_s},
                                                {u"c.doc"_s, u"c.txt"_s},
                                                {u"0.doc"_s, u"0.txt"_s}};
    show(NameMode::Dummy, targets);
    const QPersistentModelIndex onB = model.index(rowOf(u"b.doc"_s), 1);
    const QPersistentModelIndex onC = model.index(rowOf(u"c.doc"_s), 2);

    // A file comes before b.doc, and c.doc goes.
    addSource(u"0.doc"_s);
    QFile::remove(source.filePath(u"c.doc"_s));
    PosixFileSystem files;
    FileError error = FileError::Other;
    QList<ListedFile> listing = gatherListing(files, source.path(), formats, &error);
    QStringList names;
    for (const ListedFile& file : listing) names << targets.at(file.name);
    // The listing is not moved here, because planNames reads it in the same call and the order in
    // which arguments are evaluated is not fixed.
    model.replaceListing(planNames(listing, names, NameMode::Dummy, kContent,
                                   readDestination(files, target.path(), source.path()), files),
                         listing);
    EXPECT_EQ(column(model, PlanColumn::OriginalName),
              (QStringList{u"0.doc"_s, u"a.doc"_s, u"b.doc"_s}));
    // 0.doc now stands in front, so b.doc went from row 1 to row 2 and its index with it, while
    // the index on the deleted c.doc became invalid instead of passing to a neighbour.
    EXPECT_EQ(onB.row(), 2);
    EXPECT_EQ(onB.column(), 1);
    EXPECT_FALSE(onC.isValid());
}

}  // namespace
