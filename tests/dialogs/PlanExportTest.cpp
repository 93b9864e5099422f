// The list window's export, read back by an independent CSV reader (Python's csv module): the
// records are exactly the rows the window shows, in their order, as sorted and filtered.

#include "dialogs/PlanColumn.h"
#include "dialogs/PlanTableModel.h"
#include "dialogs/PlanWindow.h"
#include "tests/support/TempFolder.h"
#include "tests/support/WindowFakes.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QStandardPaths>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int kSettleTimeoutMs = 10000;

// The records of a CSV file as Python's csv module reads them, after checking that its writer
// gives the same bytes again: minimal quoting and CR LF, as RFC 4180 has them.
std::optional<QList<QStringList>> pythonRecords(const QString& path) {
    const QString python = QStandardPaths::findExecutable(u"python3"_s);
    if (python.isEmpty()) return std::nullopt;
    const QString script =
        uR"(
import csv, io, json, sys
raw = open(sys.argv[1], 'rb').read()
assert raw.startswith(b'\xef\xbb\xbf'), 'no byte-order mark'
rows = list(csv.reader(io.StringIO(raw[3:].decode('utf-8'), newline=''), strict=True))
again = io.StringIO(newline='')
csv.writer(again, lineterminator='\r\n').writerows(rows)
assert again.getvalue().encode('utf-8') == raw[3:], 'not minimal RFC 4180 with CR LF'
print(json.dumps(rows))
)"_s;
    QProcess process;
    process.start(python, {u"-c"_s, script, path});
    if (!process.waitForFinished(60000) || process.exitCode() != 0) {
        ADD_FAILURE() << process.readAllStandardError().toStdString();
        return QList<QStringList>{};
    }
    QList<QStringList> records;
    for (const QJsonValue record : QJsonDocument::fromJson(process.readAllStandardOutput()).array())
        records.append(record.toVariant().toStringList());
    return records;
}

class PlanExportTest : public testing::Test {
protected:
    PlanExportTest() {
        values.sourceFolder = source.path();
        values.destinationFolder = destination.path();
        values.addExtension = 1;
        values.separator = u"_"_s;
        values.dummyMode = true;
        values.options.includeSubfolders = true;
        // Names that need quoting, a Japanese name, and a sub-folder whose name needs it too.
        for (const QString& name : {u"a,b.doc"_s, u"say \"hi\".doc"_s, u"two\nlines.doc"_s,
                                    u"cr\rname.doc"_s, u"写真 一.jpg"_s, u"plain.doc"_s})
            source.addFile(name, "x");
        QDir(source.path()).mkpath(u"sub, \"dir\"/内"_s);
        source.addFile(u"sub, \"dir\"/内/深い.doc"_s, "yy");
        // A folder where one dummy goes: a problem row.
        QDir(destination.path()).mkdir(u"plain.txt"_s);
    }

    PlanTableModel& model() {
        return *qobject_cast<PlanTableModel*>(
            window.findChild<QTableView*>(u"planTable"_s)->model());
    }

    // The rows shown, as the export's records should hold them.
    QList<QStringList> shownRecords() {
        QList<QStringList> records;
        for (int row = 0; row < model().rowCount(); ++row) {
            QStringList cells;
            for (int column = 0; column < kPlanColumnCount; ++column)
                cells << model().index(row, column).data().toString();
            const PlanRow& planRow = model().planRow(row);
            const QString folder = model().listing()[planRow.file].folder;
            cells << (folder.isEmpty() ? folder : folder.chopped(1))
                  << QString(verdictCode(planRow.verdict));
            records << cells;
        }
        return records;
    }

    TempFolder source;
    TempFolder destination;
    TempFolder exported;
    FormValues values;
    RecordingUrls urls;
    // No settings file: the window's place is neither read nor kept.
    PlanWindow window{japaneseDateFormats(), urls, QString()};
};

TEST_F(PlanExportTest, TheCsvReadsBackAsTheRowsShownAsSortedAndFiltered) {
    window.setValues(values);
    ASSERT_TRUE(QTest::qWaitFor([this] { return !window.isBusy(); }, kSettleTimeoutMs));
    ASSERT_EQ(model().rowCount(), 7);
    QStringList header;
    for (int column = 0; column < kPlanColumnCount; ++column)
        header << model().headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
    header << u"フォルダ"_s << u"判定コード"_s;

    const std::function<void()> arrangements[] = {
        [] {},
        [this] { model().sort(int(PlanColumn::Size), Qt::DescendingOrder); },
        [this] { model().sort(int(PlanColumn::NewName), Qt::AscendingOrder); },
        [this] { window.findChild<QCheckBox*>(u"problemsOnly"_s)->setChecked(true); },
    };
    int step = 0;
    for (const std::function<void()>& arrange : arrangements) {
        arrange();
        const QString path = exported.filePath(u"一覧 %1.csv"_s.arg(++step));
        ASSERT_EQ(window.exportTo(path), std::nullopt);
        const std::optional<QList<QStringList>> records = pythonRecords(path);
        if (!records) GTEST_SKIP() << "python3 is not installed here";
        ASSERT_FALSE(records->isEmpty());
        EXPECT_EQ(records->first(), header);
        EXPECT_EQ(records->mid(1), shownRecords()) << "arrangement " << step;
    }
    EXPECT_EQ(model().rowCount(), 1) << "the filter shows the one problem row";
}

TEST_F(PlanExportTest, AFailedExportSaysWhyAndLeavesWhatStoodThere) {
    window.setValues(values);
    ASSERT_TRUE(QTest::qWaitFor([this] { return !window.isBusy(); }, kSettleTimeoutMs));
    // A folder at the name is refused, and stays as it was.
    QDir(exported.path()).mkdir(u"taken.csv"_s);
    const std::optional<QString> reason = window.exportTo(exported.filePath(u"taken.csv"_s));
    ASSERT_TRUE(reason.has_value());
    EXPECT_FALSE(reason->isEmpty());
    EXPECT_TRUE(QFileInfo(exported.filePath(u"taken.csv"_s)).isDir());
    // No folder to write into.
    EXPECT_TRUE(window.exportTo(exported.filePath(u"missing/a.csv"_s)).has_value());
    // A file there is replaced whole; a link keeps pointing at it.
    const QString file = exported.addFile(u"old.csv"_s, QByteArray(100000, 'o'));
    ASSERT_TRUE(QFile::link(file, exported.filePath(u"link.csv"_s)));
    ASSERT_EQ(window.exportTo(exported.filePath(u"link.csv"_s)), std::nullopt);
    EXPECT_TRUE(QFileInfo(exported.filePath(u"link.csv"_s)).isSymLink());
    EXPECT_EQ(exported.read(u"old.csv"_s), window.shownCsv());
}

}  // namespace
