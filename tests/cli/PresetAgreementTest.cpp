// A preset saved in the window and read by brindle-batch gives the plan that the list window
// shows, and the command line's CSV is byte for byte the list window's export of it.

#include "dialogs/PlanWindow.h"
#include "tests/app/Form1Harness.h"

#include <QDir>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

struct Result {
    int status = -1;
    QByteArray out;
    QByteArray err;
};

Result batch(const QStringList& arguments, const QString& stateFolder) {
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"XDG_STATE_HOME"_s, stateFolder);
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(BRINDLE_BATCH_PATH), arguments);
    if (!process.waitForFinished(60000)) ADD_FAILURE() << "brindle-batch did not end";
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            process.readAllStandardOutput(), process.readAllStandardError()};
}

TEST(PresetAgreement, ThePresetsDryRunIsTheListWindowsPlanAndItsCsvTheExport) {
    TempFolder source;
    TempFolder destination;
    TempFolder state;
    for (const QString& name : {u"a,b.JPG"_s, u"a,b.CR2"_s, u"写真 \"一\".jpg"_s, u"README"_s})
        source.addFile(name, "x");
    QDir(source.path()).mkpath(u"DCIM/100"_s);
    source.addFile(u"DCIM/100/IMG_0001.JPG"_s, "yy");
    QDir(destination.path()).mkdir(u"DVD_README.doc"_s);

    Form1Harness harness;
    Form1& w = harness.start();
    const Form1Controls ui(w);
    ui.txtPass->setText(source.path());
    ui.txtPass2->setText(destination.path());
    ui.Check1->setState(1);
    ui.Text4->setText(u"DVD"_s);
    // The start-up rules would put back "txt": a preset keeps its own extension.
    ui.Check4->setState(1);
    ui.Text3->setText(u"doc"_s);
    ui.Text1->setText(u"棚 3, 箱 \"A\""_s);
    ui.mnuSubfolders->setChecked(true);
    ui.mnuKeepExtension->setChecked(true);
    harness.prompts.answers = {u"写真 DVD"_s};
    ui.mnuPresetSave->trigger();

    // Another set of values, then the preset again.
    ui.Command4->click();
    ui.mnuSubfolders->setChecked(false);
    emit ui.mnuPresets->aboutToShow();
    for (QAction* item : ui.mnuPresets->actions())
        if (item->text() == u"写真 DVD"_s) item->trigger();
    ASSERT_EQ(ui.txtPass->text(), source.path());

    ui.mnuList->trigger();
    auto* list = w.findChild<PlanWindow*>();
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([list] { return !list->isBusy() && list->plan(); }, 10000));
    const BatchPlan& plan = *list->plan();
    ASSERT_EQ(plan.rows.size(), 5u);

    const QStringList preset{u"--settings"_s, harness.settingsPath(), u"--preset"_s, u"写真 DVD"_s,
                             u"--dry-run"_s};
    const Result csv = batch(preset + QStringList{u"--format"_s, u"csv"_s}, state.path());
    EXPECT_EQ(csv.status, 1) << "a folder stands at README's name";
    EXPECT_EQ(csv.out, list->shownCsv());

    // The tab-separated plan, line by line the list's rows in listing order.
    const Result tsv = batch(preset, state.path());
    QList<QByteArray> lines = tsv.out.split('\n');
    ASSERT_EQ(lines.takeLast(), QByteArray());
    ASSERT_EQ(lines.size(), qsizetype(plan.rows.size()));
    for (std::size_t i = 0; i < plan.rows.size(); ++i) {
        const PlanRow& row = plan.rows[i];
        const ListedFile& file = list->listing()[row.file];
        EXPECT_EQ(lines[qsizetype(i)], (file.folder + file.name + u'\t' + file.folder + row.target +
                                        u'\t' + verdictCode(row.verdict))
                                           .toUtf8());
    }

    // A name that is no preset: nothing is done, and the presets there are named.
    const Result unknown =
        batch({u"--settings"_s, harness.settingsPath(), u"--preset"_s, u"写真"_s, u"--dry-run"_s},
              state.path());
    EXPECT_EQ(unknown.status, 2);
    EXPECT_TRUE(unknown.out.isEmpty());
    EXPECT_TRUE(unknown.err.contains("写真 DVD")) << unknown.err.toStdString();
}

}  // namespace
