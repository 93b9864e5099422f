// Times the batch run against the minimal loop, alternating the two in one process, and
// prints for each case both medians, the cost per file and the ratio engine/loop.
//
//   brindle_bench [--smoke] [--files N]... [--repeat R] [--root DIR]...

#include "bench/MinimalLoop.h"
#include "naming/BatchRun.h"
#include "platform/CodePage932.h"
#include "platform/PosixFileSystem.h"
#include "platform/QtEventYield.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

const QString kComment = QStringLiteral("控えディスク 2026年 第3巻");

class BenchWindow : public BatchWindow {
public:
    QString source;
    QString destination;
    NameMode mode = NameMode::Dummy;
    QString head;

    QString sourceFolderText() const override { return source; }
    QString destinationFolderText() const override { return destination; }
    NameMode selectedMode() const override { return mode; }
    NameOptions nameOptions(NameMode m) const override {
        NameOptions options;
        options.Mode = m;
        options.Separator = QStringLiteral("_");
        options.AddExtension = true;
        options.AddHead = !head.isEmpty();
        options.HeadText = head;
        return options;
    }
    QString commentText() const override { return kComment; }
};

class NoOpProgress : public ProgressWindow {
public:
    void setMaximum(int) override {}
    void show() override {}
    void setValue(int) override {}
    void close() override {}
};

class NoOpProgressFactory : public ProgressWindowFactory {
public:
    std::unique_ptr<ProgressWindow> open(NameMode, std::function<void()>) override {
        return std::make_unique<NoOpProgress>();
    }
};

class SilentMessages : public MessageBox {
public:
    MessageAnswer show(const MessageRequest&) override { return MessageAnswer::Ok; }
};

void makeFiles(const QString& folder, int count) {
    QDir().mkpath(folder);
    for (int i = 0; i < count; ++i) {
        const QByteArray path = QFile::encodeName(folder) + "/file" +
                                QByteArray::number(i).rightJustified(6, '0') + ".doc";
        const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
        if (fd >= 0) {
            if (::write(fd, "x", 1) != 1) std::perror("write");
            ::close(fd);
        }
    }
}

double seconds(const std::function<void()>& job) {
    const auto start = std::chrono::steady_clock::now();
    job();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const size_t mid = values.size() / 2;
    return values.size() % 2 ? values[mid] : (values[mid - 1] + values[mid]) / 2;
}

struct Engine {
    BenchWindow window;
    NoOpProgressFactory progress;
    SilentMessages messages;
    QtEventYield events;
    PosixFileSystem files;
    BatchRun run{BatchServices{window, progress, messages, events, files, japaneseDateFormats()}};
};

enum class Case { FreshDummies, ReplacedDummies, Rename };

const char* caseName(Case c) {
    switch (c) {
        case Case::FreshDummies:
            return "dummies, empty destination";
        case Case::ReplacedDummies:
            return "dummies, replacing";
        case Case::Rename:
            return "rename";
    }
    return "";
}

// One timed job of either side, in a scratch folder prepared outside the timing.
double timeOnce(Case c, bool engineSide, const QString& scratch, const QString& source, int files,
                Engine& engine) {
    const QString destination = scratch + QStringLiteral("/out");
    QDir(scratch).removeRecursively();
    QDir().mkpath(destination);
    const std::string content = codepage932::encode(kComment).toStdString() + "\r\n";
    QString folder = source;
    if (c == Case::Rename) {
        folder = scratch + QStringLiteral("/rename");
        makeFiles(folder, files);
    }
    const auto job = [&] {
        if (engineSide) {
            engine.window.mode = c == Case::Rename ? NameMode::Rename : NameMode::Dummy;
            engine.window.source = folder;
            engine.window.destination = destination;
            engine.window.head = c == Case::Rename ? QStringLiteral("R") : QString();
            engine.run.run();
        } else if (c == Case::Rename) {
            minimal_loop::renameAll(QFile::encodeName(folder).toStdString(), "R");
        } else {
            minimal_loop::writeDummies(QFile::encodeName(source).toStdString(),
                                       QFile::encodeName(destination).toStdString(), content);
        }
    };
    if (c == Case::ReplacedDummies) job();  // the first run's dummies, to be replaced
    ::sync();
    return seconds(job);
}

void measure(const QString& root, int files, int repeat, Engine& engine) {
    QTemporaryDir work(root + QStringLiteral("/brindle-bench-XXXXXX"));
    const QString source = work.path() + QStringLiteral("/source");
    makeFiles(source, files);
    for (Case c : {Case::FreshDummies, Case::ReplacedDummies, Case::Rename}) {
        std::vector<double> engineTimes, loopTimes;
        for (int i = 0; i < repeat; ++i) {
            // Alternate which side goes first so that neither profits from a warm cache.
            const bool engineFirst = i % 2 == 0;
            for (bool engineSide : {engineFirst, !engineFirst}) {
                const double t = timeOnce(c, engineSide, work.path() + QStringLiteral("/scratch"),
                                          source, files, engine);
                (engineSide ? engineTimes : loopTimes).push_back(t);
            }
        }
        const double e = median(engineTimes), l = median(loopTimes);
        std::printf(
            "%-8s %6d files  %-28s engine %8.1f ms (%6.1f us/file)  loop %8.1f ms "
            "(%6.1f us/file)  ratio %.2f\n",
            QFile::encodeName(root).constData(), files, caseName(c), e * 1e3, e * 1e6 / files,
            l * 1e3, l * 1e6 / files, e / l);
        std::fflush(stdout);
    }
}

}  // namespace

int main(int argc, char* argv[]) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    std::vector<int> counts;
    std::vector<QString> roots;
    int repeat = 5;
    for (int i = 1; i < argc; ++i) {
        const QByteArray arg = argv[i];
        if (arg == "--smoke") {
            counts = {200};
            repeat = 1;
        } else if (arg == "--files" && i + 1 < argc) {
            counts.push_back(std::atoi(argv[++i]));
        } else if (arg == "--repeat" && i + 1 < argc) {
            repeat = std::max(1, std::atoi(argv[++i]));
        } else if (arg == "--root" && i + 1 < argc) {
            roots.push_back(QFile::decodeName(argv[++i]));
        }
    }
    if (counts.empty()) counts = {10000, 32767};
    if (roots.empty()) roots = {QDir::tempPath(), QStringLiteral("/dev/shm")};
    Engine engine;
    for (const QString& root : roots)
        for (int files : counts) measure(root, files, repeat, engine);
    return 0;
}
