// Times a catalogue whose stubs hold their files' SHA-256: the batch run over a folder of 200
// files of 10 MiB each (2,000 MiB) with "{SHA-256}" in the comment, against sha256sum over the
// same files, side by side and rotated in one process, the files in the page cache for both.
// Prints the medians, the throughput and the ratio to sha256sum.
//
//   brindle_hash_bench [--smoke] [--files N]... [--repeat R] [--root DIR]...
//
// --smoke hashes 20 files of 1 MiB once.

#include "bench/BenchFixtures.h"
#include "journal/JournalStore.h"
#include "naming/BatchRun.h"
#include "platform/PosixFileSystem.h"
#include "tests/support/BatchFakes.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

void fail(const char* what) {
    std::fprintf(stderr, "brindle_hash_bench: %s\n", what);
    std::exit(1);
}

// count files of size random bytes each, "fNNN.bin".
QStringList makeFiles(const QString& folder, int count, qint64 size) {
    QDir().mkpath(folder);
    QByteArray bytes(size, Qt::Uninitialized);
    QStringList paths;
    for (int i = 0; i < count; ++i) {
        QRandomGenerator::global()->fillRange(reinterpret_cast<quint32*>(bytes.data()),
                                              bytes.size() / 4);
        const QString path = folder + QStringLiteral("/f%1.bin").arg(i, 3, 10, QChar(u'0'));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            fail("cannot write the files");
        paths << path;
    }
    return paths;
}

// The program's run: every file hashed whole, its stub written.
double timeRun(const QString& source, const QString& destination, const QString& journals) {
    QDir(destination).removeRecursively();
    QDir().mkpath(destination);
    FakeBatchWindow window;
    window.form.sourceFolder = source;
    window.form.destinationFolder = destination;
    window.form.comment = QStringLiteral("{SHA-256}");
    window.form.options.commentFields = true;
    SilentProgressWindows progress;
    RecordingMessages messages;
    HookedEvents events;
    PosixFileSystem files;
    JournalStore store(journals);
    BatchRun run(BatchServices{progress, messages, events, files, store, japaneseDateFormats()});
    const double wall = bench::seconds([&] {
        if (run.run(window) != RunOutcome::Complete) fail("the run did not complete");
    });
    return wall;
}

double timeSha256sum(const QStringList& paths) {
    return bench::seconds([&] {
        QProcess child;
        child.setStandardOutputFile(QProcess::nullDevice());
        child.start(QStringLiteral("sha256sum"), paths);
        if (!child.waitForFinished(-1) || child.exitCode() != 0) fail("sha256sum failed");
    });
}

}  // namespace

int main(int argc, char* argv[]) {
    QCoreApplication application(argc, argv);
    const bool smoke = [&] {
        for (int i = 1; i < argc; ++i)
            if (QByteArray(argv[i]) == "--smoke") return true;
        return false;
    }();
    const bench::Arguments arguments = bench::parseArguments(argc, argv, 20, {200});
    const qint64 size = smoke ? qint64(1) << 20 : qint64(10) << 20;
    for (const QString& root : arguments.roots) {
        for (const int count : arguments.counts) {
            QTemporaryDir work(root + QStringLiteral("/brindle-hash-bench-XXXXXX"));
            const QStringList paths =
                makeFiles(work.path() + QStringLiteral("/source"), count, size);
            std::vector<double> program;
            std::vector<double> reference;
            for (int i = 0; i < arguments.repeat; ++i) {
                // Rotated, so that neither side always meets a cache the other warmed.
                const auto runProgram = [&] {
                    program.push_back(timeRun(work.path() + QStringLiteral("/source"),
                                              work.path() + QStringLiteral("/out"),
                                              work.path() + QStringLiteral("/runs")));
                };
                const auto runReference = [&] { reference.push_back(timeSha256sum(paths)); };
                if (i % 2 == 0) {
                    runProgram();
                    runReference();
                } else {
                    runReference();
                    runProgram();
                }
            }
            const double megabytes = double(size) * count / double(1 << 20);
            const double ours = bench::median(program);
            const double theirs = bench::median(reference);
            std::printf("%s, %d files of %lld MiB\n", QFile::encodeName(root).constData(), count,
                        static_cast<long long>(size >> 20));
            std::printf("  %-24s %9.1f ms %8.0f MiB/s\n", "sha256sum", theirs * 1e3,
                        megabytes / theirs);
            std::printf("  %-24s %9.1f ms %8.0f MiB/s   ratio to sha256sum %.2f\n",
                        "run with {SHA-256}", ours * 1e3, megabytes / ours, ours / theirs);
            std::fflush(stdout);
        }
    }
    return 0;
}
