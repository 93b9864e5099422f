// Times the batch plan for a large folder: reading it (the listing with one look-up per file
// and the destination) and planning, against a bare listing with one stat per file, side by
// side in one process; then recomposing every target after an option change, per file; then
// the same count of files in a tree of folders of twenty, walked and planned as サブフォルダも
// 含める does, against the flat folder's plan and against a bare walk of the tree, and the heap
// that each listing and plan holds.
//
//   brindle_plan_bench [--smoke] [--files N]... [--repeat R] [--root DIR]...

#include "bench/BenchFixtures.h"
#include "naming/BatchPlan.h"
#include "naming/NameComposition.h"
#include "naming/SourceTree.h"
#include "platform/PosixFileSystem.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include <dirent.h>
#include <fcntl.h>
#include <malloc.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace {

// The heap that a listing and its plan hold while they are kept, in bytes per file.
template <typename Make>
double heldBytesPerFile(int files, Make make) {
    // Large blocks are mapped on their own and counted apart.
    const auto inUse = [] {
        const struct mallinfo2 info = mallinfo2();
        return info.uordblks + info.hblkhd;
    };
    const size_t before = inUse();
    const auto held = make();
    return double(inUse() - before) / files;
}

// The yardstick: every name of the folder and one stat per file, nothing else.
size_t bareListing(const std::string& folder) {
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr) return 0;
    const int fd = ::dirfd(dir);
    std::vector<std::string> names;
    while (const dirent* entry = ::readdir(dir)) {
        if (entry->d_name[0] == '.') continue;
        struct stat st {};
        if (::fstatat(fd, entry->d_name, &st, 0) == 0 && S_ISREG(st.st_mode))
            names.emplace_back(entry->d_name);
    }
    ::closedir(dir);
    return names.size();
}

// The same over a tree: each folder opened relative to its parent, one stat per entry, the
// sub-folders entered after the files. What a tree costs the file system beside one folder.
size_t bareWalk(int folderFd) {
    DIR* dir = ::fdopendir(folderFd);
    if (dir == nullptr) {
        ::close(folderFd);
        return 0;
    }
    std::vector<std::string> names;
    std::vector<std::string> folders;
    while (const dirent* entry = ::readdir(dir)) {
        if (entry->d_name[0] == '.') continue;
        struct stat st {};
        if (::fstatat(folderFd, entry->d_name, &st, 0) != 0) continue;
        if (S_ISREG(st.st_mode))
            names.emplace_back(entry->d_name);
        else if (S_ISDIR(st.st_mode))
            folders.emplace_back(entry->d_name);
    }
    size_t count = names.size();
    for (const std::string& folder : folders)
        count += bareWalk(::openat(folderFd, folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    ::closedir(dir);
    return count;
}

NameOptions options(const QString& head) {
    NameOptions o;
    o.Mode = NameMode::Dummy;
    o.AddHead = true;
    o.HeadText = head;
    o.AddDate = true;
    o.Separator = QStringLiteral("_");
    o.AddExtension = true;
    return o;
}

void measure(const QString& root, int files, int repeat) {
    QTemporaryDir work(root + QStringLiteral("/brindle-plan-bench-XXXXXX"));
    const QString source = work.path() + QStringLiteral("/source");
    const QString destination = work.path() + QStringLiteral("/out");
    bench::makeDatedFiles(source, files, "photo", "jpg");
    QDir().mkpath(destination);
    PosixFileSystem fileSystem;
    const DateFormats formats = japaneseDateFormats();
    const QByteArray content = DummyContent(QStringLiteral("控えディスク"));
    const std::string sourceBytes = QFile::encodeName(source).toStdString();
    const QString tree = work.path() + QStringLiteral("/tree");
    bench::makeDatedTree(tree, files, "photo", "jpg");
    const int folders = std::max(1, files / bench::kFilesPerTreeFolder);

    std::vector<double> bare, planned, recomposed, bareTree, treePlanned;
    const std::string treeBytes = QFile::encodeName(tree).toStdString();
    QList<ListedFile> listing;
    DestinationState state;
    for (int i = 0; i < repeat; ++i) {
        // Alternate which goes first so that neither profits from a warm cache.
        const auto timeBare = [&] {
            bare.push_back(bench::seconds([&] { bareListing(sourceBytes); }));
        };
        const auto timePlan = [&] {
            planned.push_back(bench::seconds([&] {
                listing = gatherListing(fileSystem, source, formats, nullptr);
                state = readDestination(fileSystem, destination, source);
                planBatch(listing, options(QStringLiteral("A")), content, state, fileSystem);
            }));
        };
        if (i % 2 == 0) {
            timeBare();
            timePlan();
        } else {
            timePlan();
            timeBare();
        }
        bareTree.push_back(bench::seconds(
            [&] { bareWalk(::open(treeBytes.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)); }));
        treePlanned.push_back(bench::seconds([&] {
            const QList<ListedFile> walked =
                gatherTree(fileSystem, tree, formats, {}, nullptr, nullptr);
            const DestinationState top = readDestination(fileSystem, destination, tree);
            planTree(walked, options(QStringLiteral("A")), content, top, fileSystem);
        }));
        recomposed.push_back(bench::seconds([&] {
            planBatch(listing, options(QStringLiteral("B") + QString::number(i)), content, state,
                      fileSystem);
        }));
    }
    const auto flatHeld = heldBytesPerFile(files, [&] {
        QList<ListedFile> flat = gatherListing(fileSystem, source, formats, nullptr);
        BatchPlan plan = planBatch(flat, options(QStringLiteral("A")), content, state, fileSystem);
        return std::make_pair(std::move(flat), std::move(plan));
    });
    const auto treeHeld = heldBytesPerFile(files, [&] {
        QList<ListedFile> walked = gatherTree(fileSystem, tree, formats, {}, nullptr, nullptr);
        BatchPlan plan = planTree(walked, options(QStringLiteral("A")), content,
                                  readDestination(fileSystem, destination, tree), fileSystem);
        return std::make_pair(std::move(walked), std::move(plan));
    });
    const double b = bench::median(bare);
    const double p = bench::median(planned);
    const double r = bench::median(recomposed);
    const double bt = bench::median(bareTree);
    const double t = bench::median(treePlanned);
    std::printf("%s, %d files\n", QFile::encodeName(root).constData(), files);
    std::printf("  bare listing, one stat per file  %8.1f ms %6.2f us/file\n", b * 1e3,
                b * 1e6 / files);
    std::printf("  read and plan                    %8.1f ms %6.2f us/file   ratio %.2f\n", p * 1e3,
                p * 1e6 / files, p / b);
    std::printf("  plan again after an option change%8.1f ms %6.2f us/file\n", r * 1e3,
                r * 1e6 / files);
    std::printf(
        "  bare walk of a tree, %5d folders%8.1f ms %6.2f us/file   ratio to the bare "
        "listing %.2f\n",
        folders, bt * 1e3, bt * 1e6 / files, bt / b);
    std::printf(
        "  walk and plan a tree, %5d folders%7.1f ms %6.2f us/file   ratio to the flat "
        "plan %.2f, to the bare walk %.2f\n",
        folders, t * 1e3, t * 1e6 / files, t / p, t / bt);
    std::printf(
        "  memory held by the listing and plan: flat %.0f, tree %.0f bytes/file   ratio %.2f\n",
        flatHeld, treeHeld, treeHeld / flatHeld);
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char* argv[]) {
    QCoreApplication application(argc, argv);
    const bench::Arguments arguments = bench::parseArguments(argc, argv, 500, {100000});
    for (const QString& root : arguments.roots)
        for (int files : arguments.counts) measure(root, files, arguments.repeat);
    return 0;
}
