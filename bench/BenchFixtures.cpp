#include "bench/BenchFixtures.h"

#include <QDir>
#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>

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
        const timespec when{now - time_t(i % 3650) * 86400, 0};
        const timespec times[2] = {when, when};
        ::futimens(fd, times);
        ::close(fd);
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

}  // namespace bench
