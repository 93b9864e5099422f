// Times the list window's model answering what one screen of the table shows (40 rows, every
// column and role the view asks for), for plans of 1,000 to 100,000 files: the cost must not
// grow with the plan.
//
//   brindle_list_model_bench [--smoke]

#include "bench/BenchFixtures.h"
#include "dialogs/PlanTableModel.h"
#include "naming/BatchPlan.h"
#include "naming/NameComposition.h"
#include "platform/PosixFileSystem.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

#include <cstdio>
#include <vector>

namespace {

constexpr int kScreenRows = 40;
constexpr int kScreens = 200;

// Every role a table view asks of a cell when it paints one.
const int kRoles[] = {Qt::DisplayRole,    Qt::DecorationRole, Qt::ForegroundRole,
                      Qt::BackgroundRole, Qt::FontRole,       Qt::TextAlignmentRole,
                      Qt::ToolTipRole,    Qt::CheckStateRole};

double perScreen(const PlanTableModel& model) {
    const int rows = model.rowCount();
    int sink = 0;
    const double total = bench::seconds([&] {
        for (int screen = 0; screen < kScreens; ++screen) {
            // Screens spread over the whole table, as a user scrolls through it.
            const int first = int(qint64(rows - kScreenRows) * screen / kScreens);
            for (int row = first; row < first + kScreenRows; ++row)
                for (int column = 0; column < model.columnCount(); ++column)
                    for (int role : kRoles)
                        sink += model.data(model.index(row, column), role).isValid();
        }
    });
    return sink >= 0 ? total / kScreens : 0;
}

}  // namespace

int main(int argc, char* argv[]) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    const bool smoke = argc > 1 && QByteArray(argv[1]) == "--smoke";
    const std::vector<int> counts =
        smoke ? std::vector<int>{1000} : std::vector<int>{1000, 10000, 100000};
    QTemporaryDir work(QDir::tempPath() + QStringLiteral("/brindle-list-bench-XXXXXX"));
    PosixFileSystem files;
    const DateFormats formats = japaneseDateFormats();
    NameOptions options;
    options.AddExtension = true;
    options.Separator = QStringLiteral("_");
    for (int count : counts) {
        const QString folder = work.path() + QStringLiteral("/%1").arg(count);
        bench::makeDatedFiles(folder + QStringLiteral("/source"), count, "photo", "jpg");
        QDir().mkpath(folder + QStringLiteral("/out"));
        QList<ListedFile> listing =
            gatherListing(files, folder + QStringLiteral("/source"), formats, nullptr);
        BatchPlan plan = planBatch(listing, options, DummyContent(QString()),
                                   readDestination(files, folder + QStringLiteral("/out"),
                                                   folder + QStringLiteral("/source")),
                                   files);
        PlanTableModel model(formats);
        model.setPlan(std::move(plan), std::move(listing));
        std::printf("%7d files: one screen of %d rows in %.1f us\n", count, kScreenRows,
                    perScreen(model) * 1e6);
        std::fflush(stdout);
    }
    return 0;
}
