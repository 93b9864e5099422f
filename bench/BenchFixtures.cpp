/*
 * Builds the dated files that a benchmark works on, reads its command line and measures its jobs.
 * makeDatedTree only divides the count into folders and leaves the writing to makeDatedFiles;
 * timed runs the job through seconds, between two readings of the processor time.
 */
#include "bench/BenchFixtures.h"

#include <QDir>
#include <QFile>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <utility>

namespace bench {

void makeDatedFiles(const QString& folder, int count, const char* stem, const char* extension) {
    QDir().mkpath(folder);
    const time_t now = ::time(nullptr);
    for (int i = 0; i < count; ++i) {
        const QByteArray path = QFile::encodeName(folder) + '/' + stem +
                                QByteArray::number(i).rightJustified(6, '0') + '.' + extension;
        const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
        if (fd < 0) continue;
        if (::write(fd, "x", 1) != 1) std::perror("write");
        // Set after the write, which would itself move the modification time to now. The offsets
        // repeat: file 3649 lies 3,649 days back, file 3650 is dated now again.
        const timespec when{now - time_t(i % 3650) * 86400, 0};
        const timespec times[2] = {when, when};
        ::futimens(fd, times);
        ::close(fd);
    }
}

void makeDatedTree(const QString& folder, int count, const char* stem, const char* extension) {
    // The division rounds down and the last folder takes the rest: 50 files make two folders, of
    // 20 and 30. Fewer than 20 still get one folder.
    const int folders = std::max(1, count / kFilesPerTreeFolder);
    for (int f = 0; f < folders; ++f)
        makeDatedFiles(folder + QStringLiteral("/%1/%2").arg(f % 10).arg(f),
                       f + 1 == folders ? count - f * kFilesPerTreeFolder : kFilesPerTreeFolder,
                       stem, extension);
}

// Options apply in order: --smoke replaces the counts given before it, while a later --files adds
// to them. Unknown arguments are passed over, so a caller can read options of its own from the
// same line.
Arguments parseArguments(int argc, char* argv[], int smokeCount, std::vector<int> defaultCounts) {
    Arguments arguments;
    for (int i = 1; i < argc; ++i) {
        const QByteArray arg = argv[i];
        if (arg == "--smoke") {
            arguments.counts = {smokeCount};
            arguments.repeat = 1;
        } else if (arg == "--files" && i + 1 < argc) {
            arguments.counts.push_back(std::atoi(argv[++i]));
        } else if (arg == "--repeat" && i + 1 < argc) {
            arguments.repeat = std::max(1, std::atoi(argv[++i]));
        } else if (arg == "--root" && i + 1 < argc) {
            arguments.roots.push_back(QFile::decodeName(argv[++i]));
        }
    }
    if (arguments.counts.empty()) arguments.counts = std::move(defaultCounts);
    if (arguments.roots.empty()) arguments.roots = {QDir::tempPath(), QStringLiteral("/dev/shm")};
    return arguments;
}

double seconds(const std::function<void()>& job) {
    const auto start = std::chrono::steady_clock::now();
    job();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

Timing timed(const std::function<void()>& job) {
    // RUSAGE_SELF sums all threads of the process, so user and system together can exceed the wall
    // time.
    const auto usage = [] {
        rusage now{};
        ::getrusage(RUSAGE_SELF, &now);
        const auto inSeconds = [](timeval t) {
            return double(t.tv_sec) + double(t.tv_usec) * 1e-6;
        };
        return std::pair{inSeconds(now.ru_utime), inSeconds(now.ru_stime)};
    };
    const auto [userStart, systemStart] = usage();
    const double wall = seconds(job);
    const auto [userEnd, systemEnd] = usage();
    return {wall, userEnd - userStart, systemEnd - systemStart};
}

// Needs at least one value. Sorts its own copy; an even number gives the mean of the middle two,
// so 1, 2, 4, 9 gives 3.
double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const size_t mid = values.size() / 2;
    return values.size() % 2 ? values[mid] : (values[mid - 1] + values[mid]) / 2;
}

}  // namespace bench
