// Times what a user runs: the real main window (offscreen), set up through its own controls,
// its Create button pressed, with a no-op and with the real progress windows, against the
// minimal loop, rotating them in one process. Prints for each case the medians, the cost per
// file and the ratios to the loop, with the processor time split into user space and kernel,
// and beside them the time of the run's required yields alone (one per two files), the part
// of the program's time that the event rule takes. A second loop looks at every file before
// it starts, as a run that plans must: the ratios to it ("planning") leave out the price of
// deciding the whole batch first, which the file system sets, and show the program's own.
// The files' dates spread over ten years, as on a disc.
//
//   brindle_bench [--smoke] [--files N]... [--repeat R] [--root DIR]... [--case KEY]...
//
// --case keeps only the named cases (fresh, comment, fields, again, replace, rename,
// treefresh, treerename), for profiling.

#include "app/CommandButton.h"
#include "app/CommentBox.h"
#include "app/Form1.h"
#include "bench/BenchFixtures.h"
#include "bench/MinimalLoop.h"
#include "dialogs/ProgressWindows.h"
#include "journal/JournalStore.h"
#include "naming/BatchPlan.h"
#include "naming/NameComposition.h"
#include "naming/SourceTree.h"
#include "platform/CodePage932.h"
#include "platform/PosixFileSystem.h"
#include "tests/support/BatchFakes.h"
#include "tests/support/Form1Controls.h"
#include "tests/support/WindowFakes.h"
#include "toolkit/OptionButton.h"
#include "toolkit/QtEventYield.h"
#include "toolkit/ToggleCheckBox.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QLineEdit>
#include <QTemporaryDir>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

namespace {

const QString kComment = QStringLiteral("控えディスク 2026年 第3巻");
const QString kOtherComment = QStringLiteral("控えディスク 2026年 第4巻");

// 2,000 characters over 40 lines, as a catalogue's notes may run.
QString longComment() {
    QString text;
    for (int line = 0; text.size() < 2000; ++line)
        text += QStringLiteral("第%1行：収録内容の説明、撮影日、担当者のメモなど\r\n").arg(line);
    return text.left(2000);
}

// The main window with one kind of progress window, on a settings file of its own.
struct Engine {
    Engine(ProgressWindowFactory& progress, const QString& stateFolder)
        : journals(stateFolder + QStringLiteral("/runs")),
          window(Form1Services{progress, messages, events, files, journals, folders, clipboard,
                               urls, prompts, japaneseDateFormats(), [] {}},
                 stateFolder + QStringLiteral("/Brindle.ini")) {
        window.show();
    }
    RecordingMessages messages;
    QtEventYield events;
    PosixFileSystem files;
    JournalStore journals;
    ScriptedFolderBrowser folders;
    MemoryClipboard clipboard;
    RecordingUrls urls;
    ScriptedPrompt prompts;
    Form1 window;
};

enum class Case {
    FreshDummies,
    LongComment,
    Fields,
    SameDummiesAgain,
    ReplacedDummies,
    Rename,
    TreeDummies,
    TreeRename
};

// Each stub its file's path, size and date: what a catalogue of a disc holds per file.
const QString kFieldsComment = QStringLiteral("{パス}\t{サイズ}\t{日時}");

bool isRename(Case c) {
    return c == Case::Rename || c == Case::TreeRename;
}

// Cases over a tree of folders, with サブフォルダも含める.
bool isTree(Case c) {
    return c == Case::TreeDummies || c == Case::TreeRename;
}

// Each case with its key for --case and its name in the table.
struct CaseText {
    Case c;
    const char* key;
    const char* name;
};
constexpr CaseText kCases[] = {
    {Case::FreshDummies, "fresh", "dummies, empty destination"},
    {Case::LongComment, "comment", "dummies, 2,000-character comment"},
    {Case::Fields, "fields", "dummies, path, size and date of each file in the comment"},
    {Case::SameDummiesAgain, "again", "dummies again with the same comment"},
    {Case::ReplacedDummies, "replace", "dummies, replacing with another comment"},
    {Case::Rename, "rename", "rename"},
    {Case::TreeDummies, "treefresh", "dummies over a tree, 20 files to a folder"},
    {Case::TreeRename, "treerename", "renames over a tree, 20 files to a folder"},
};

// The cases named by --case, or all of them.
std::vector<CaseText> chosenCases(int argc, char* argv[]) {
    std::vector<CaseText> chosen;
    for (int i = 1; i + 1 < argc; ++i) {
        if (QByteArray(argv[i]) != "--case") continue;
        for (const CaseText& c : kCases)
            if (QByteArray(argv[i + 1]) == c.key) chosen.push_back(c);
    }
    if (chosen.empty()) chosen.assign(std::begin(kCases), std::end(kCases));
    return chosen;
}

// The controls as a user would leave them for the case; rename locks the comment box.
void setUp(Form1& w, Case c, const QString& comment, const QString& folder,
           const QString& destination) {
    const Form1Controls ui(w);
    ui.Option1->setSelected(true);
    ui.Text1->setText(comment);
    ui.txtPass->setText(folder);
    ui.txtPass2->setText(destination);
    ui.Check1->setState(isRename(c) ? 1 : 0);
    ui.Text4->setText(QStringLiteral("R"));
    // Renamed as a catalogue is: the date, the size and the media name added. Set for every
    // case, as the window keeps them from one case to the next.
    for (ToggleCheckBox* check : {ui.Check2, ui.Check5, ui.Check6})
        check->setState(isRename(c) ? 1 : 0);
    ui.Text2->setText(QStringLiteral("CD-R 01"));
    ui.mnuSubfolders->setChecked(isTree(c));
    ui.mnuCommentFields->setChecked(c == Case::Fields);
    if (isRename(c)) ui.Option2->setSelected(true);
}

// The names the window's run gives the files, from its own plan, for the loop to make; keyed
// by the path below the source folder.
TargetNames plannedNames(const Form1& window) {
    const FormValues values = window.values();
    const NameMode mode = selectedMode(values);
    PosixFileSystem files;
    FileError error = FileError::None;
    const QList<ListedFile> listing =
        gatherSource(files, values, mode, japaneseDateFormats(), &error, nullptr);
    const QString destination =
        mode == NameMode::Rename ? values.sourceFolder : values.destinationFolder;
    const BatchPlan plan =
        planTree(listing, nameOptions(values, mode), DummyContent(values.comment),
                 readDestination(files, destination, values.sourceFolder), files);
    TargetNames targets;
    for (const PlanRow& row : plan.rows) {
        const ListedFile& file = listing[row.file];
        targets.emplace_back(QFile::encodeName(file.folder + file.name).toStdString(),
                             QFile::encodeName(row.target).toStdString());
    }
    std::sort(targets.begin(), targets.end());
    return targets;
}

// The files whose names match pattern in folder and every folder below it.
int filesIn(const QString& folder, const QString& pattern) {
    int count = 0;
    for (QDirIterator it(folder, {pattern}, QDir::Files, QDirIterator::Subdirectories);
         it.hasNext(); it.next())
        ++count;
    return count;
}

// One timed job of either side, in a scratch folder prepared outside the timing. engine is
// null for the minimal loop, which takes its names from the plan of planner's window, and
// with lookFirst looks at every file of the folder it works on before it begins.
bench::Timing timeOnce(Case c, Engine* engine, Engine& planner, const QString& scratch,
                       const QString& source, int files, bool lookFirst) {
    const QString destination = scratch + QStringLiteral("/out");
    QDir(scratch).removeRecursively();
    QDir().mkpath(destination);
    const auto bytesOf = [](const QString& comment) {
        return codepage932::encode(comment).toStdString() + "\r\n";
    };
    const QString comment = c == Case::ReplacedDummies ? kOtherComment
                            : c == Case::LongComment   ? longComment()
                            : c == Case::Fields        ? kFieldsComment
                                                       : kComment;
    QString folder = source;
    if (c == Case::Rename) {
        folder = scratch + QStringLiteral("/rename");
        bench::makeDatedFiles(folder, files, "file", "doc");
    } else if (c == Case::TreeRename) {
        folder = scratch + QStringLiteral("/rename");
        bench::makeDatedTree(folder, files, "file", "doc");
    }
    Form1& window = engine != nullptr ? engine->window : planner.window;
    setUp(window, c, comment, folder, destination);
    const TargetNames targets = plannedNames(window);
    const std::string sourceBytes = QFile::encodeName(source).toStdString();
    const std::string destinationBytes = QFile::encodeName(destination).toStdString();
    // The first run's dummies, made by the loop outside the timing; the timed run meets them.
    if (c == Case::SameDummiesAgain || c == Case::ReplacedDummies)
        minimal_loop::writeDummies(sourceBytes, destinationBytes, targets, bytesOf(kComment),
                                   MinimalDummies::Create);
    const std::string content = bytesOf(comment);
    const MinimalDummies loopMode = c == Case::SameDummiesAgain  ? MinimalDummies::Overwrite
                                    : c == Case::ReplacedDummies ? MinimalDummies::SafeReplace
                                                                 : MinimalDummies::Create;
    // A user's window has painted what they set before they press Create.
    if (engine != nullptr) QCoreApplication::processEvents();
    const auto job = [&] {
        if (lookFirst) minimal_loop::lookAtEveryFile(QFile::encodeName(folder).toStdString());
        if (engine != nullptr)
            Form1Controls(engine->window).Command1->click();
        else if (c == Case::Rename)
            minimal_loop::renameAll(QFile::encodeName(folder).toStdString(), targets);
        else if (c == Case::TreeRename)
            minimal_loop::renameTree(QFile::encodeName(folder).toStdString(), targets);
        else if (c == Case::TreeDummies)
            minimal_loop::writeTreeDummies(sourceBytes, destinationBytes, targets, content);
        else if (c == Case::Fields)
            minimal_loop::writeFieldDummies(sourceBytes, destinationBytes, targets);
        else
            minimal_loop::writeDummies(sourceBytes, destinationBytes, targets, content, loopMode);
    };
    ::sync();
    const bench::Timing timing = bench::timed(job);
    // Both sides must have done the same work: one dummy per file, every file renamed.
    const bool done = isRename(c) ? filesIn(folder, QStringLiteral("file*")) == 0
                                  : filesIn(destination, QStringLiteral("*")) == files;
    // With fields, both sides' stubs begin with their file's path (equal bytes, one each).
    const auto holdsFields = [&] {
        QFile stub(destination + u'/' + QFile::decodeName(targets.front().second.c_str()));
        return stub.open(QIODevice::ReadOnly) &&
               stub.readAll().startsWith(QByteArray(targets.front().first.c_str()).append('\t'));
    };
    if (!done || (c == Case::Fields && !holdsFields())) {
        std::fprintf(stderr, "brindle_bench: the %s did not do the work of the case\n",
                     engine != nullptr ? "program" : "loop");
        std::exit(1);
    }
    return timing;
}

// What the run's required yield costs by itself: one before every even file, in the state of
// the no-op window's run, so that each case shows how much of the program's time that rule is.
bench::Timing timeYields(Engine& engine, int files) {
    return bench::timed([&] {
        for (int i = 0; i < files; i += 2) engine.events.yield();
    });
}

struct Side {
    enum Kind { Loop, PlanningLoop, Program, YieldsOnly };
    explicit Side(const char* name, Kind kind, Engine* engine = nullptr)
        : name(name), kind(kind), engine(engine) {}
    const char* name;
    Kind kind;
    Engine* engine;  // null for the loops
    std::vector<double> wall;
    std::vector<double> user;
    std::vector<double> system;
};

void measure(const QString& root, int files, int repeat, const std::vector<CaseText>& cases,
             Engine& withoutWindow, Engine& withWindow) {
    QTemporaryDir work(root + QStringLiteral("/brindle-bench-XXXXXX"));
    const QString source = work.path() + QStringLiteral("/source");
    bench::makeDatedFiles(source, files, "file", "doc");
    const QString tree = work.path() + QStringLiteral("/tree");
    if (std::any_of(cases.begin(), cases.end(), [](const CaseText& t) { return isTree(t.c); }))
        bench::makeDatedTree(tree, files, "file", "doc");
    for (const auto& [c, key, name] : cases) {
        std::vector<Side> sides{Side("loop", Side::Loop),
                                Side("loop, planning first", Side::PlanningLoop),
                                Side("window, no-op progress", Side::Program, &withoutWindow),
                                Side("window, real progress", Side::Program, &withWindow),
                                Side("the yields alone", Side::YieldsOnly, &withoutWindow)};
        for (int i = 0; i < repeat; ++i) {
            // Rotate which side goes first so that none profits from a warm cache.
            for (size_t k = 0; k < sides.size(); ++k) {
                Side& side = sides[(size_t(i) + k) % sides.size()];
                const bench::Timing t = side.kind == Side::YieldsOnly
                                            ? timeYields(*side.engine, files)
                                            : timeOnce(c, side.engine, withoutWindow,
                                                       work.path() + QStringLiteral("/scratch"),
                                                       isTree(c) ? tree : source, files,
                                                       side.kind == Side::PlanningLoop);
                side.wall.push_back(t.wall);
                side.user.push_back(t.user);
                side.system.push_back(t.system);
            }
        }
        const double loop = bench::median(sides[0].wall);
        const double planningLoop = bench::median(sides[1].wall);
        // The fastest runs, the least disturbed by whatever else the machine does.
        const auto best = [](const Side& side) {
            return *std::min_element(side.wall.begin(), side.wall.end());
        };
        std::printf("%s, %d files, %s\n", QFile::encodeName(root).constData(), files, name);
        for (const Side& side : sides) {
            const double wall = bench::median(side.wall);
            std::printf(
                "  %-24s %9.1f ms %7.1f us/file   ratio to loop %.2f (best %.2f), planning %.2f"
                " (best %.2f)   (user %.1f, kernel %.1f us/file)\n",
                side.name, wall * 1e3, wall * 1e6 / files, wall / loop, best(side) / best(sides[0]),
                wall / planningLoop, best(side) / best(sides[1]),
                bench::median(side.user) * 1e6 / files, bench::median(side.system) * 1e6 / files);
        }
        std::fflush(stdout);
    }
}

}  // namespace

// The offscreen platform cannot raise a window and says so for every progress window.
void withoutRaiseWarnings(QtMsgType type, const QMessageLogContext& context,
                          const QString& message) {
    if (message.contains(u"does not support raise()")) return;
    std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
}

int main(int argc, char* argv[]) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler(withoutRaiseWarnings);
    QApplication application(argc, argv);
    const bench::Arguments arguments = bench::parseArguments(argc, argv, 200, {10000, 32767});
    const std::vector<CaseText> cases = chosenCases(argc, argv);
    SilentProgressWindows noOpWindows;
    ProgressWindows realWindows;
    // The journals go where a user's would: the state folder on the home disk.
    const QTemporaryDir state(QDir::tempPath() + QStringLiteral("/brindle-state-XXXXXX"));
    Engine withoutWindow(noOpWindows, state.path() + QStringLiteral("/plain"));
    Engine withWindow(realWindows, state.path() + QStringLiteral("/window"));
    for (const QString& root : arguments.roots)
        for (int files : arguments.counts)
            measure(root, files, arguments.repeat, cases, withoutWindow, withWindow);
    return 0;
}
