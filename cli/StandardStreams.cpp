/*
 * Sends raw bytes to standard output, keeping the errno of the first failure in one global for
 * outputFailure() to report after the last write, and escaped messages straight to standard error.
 */
#include "cli/StandardStreams.h"

#include "cli/TerminalText.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

// errno of the first failed write of standard output, 0 while none failed.
int g_outputErrno = 0;

void noteOutputErrno() {
    // A failure that left errno at 0 counts as EIO, since 0 here means that none failed.
    if (g_outputErrno == 0) g_outputErrno = errno != 0 ? errno : EIO;
}

}  // namespace

namespace standardstreams {

void writeOutput(QByteArrayView bytes) {
    if (bytes.isEmpty()) return;
    errno = 0;
    if (std::fwrite(bytes.data(), 1, size_t(bytes.size()), stdout) != size_t(bytes.size()))
        noteOutputErrno();
}

void writeMessage(QStringView text) {
    const QByteArray line = "brindle-batch: " + terminaltext::message(text) + '\n';
    std::fwrite(line.constData(), 1, size_t(line.size()), stderr);
    std::fflush(stderr);
}

std::optional<QString> outputFailure() {
    // Buffered bytes may fail only at this flush; errno is cleared so that an old value is not
    // taken for the cause.
    errno = 0;
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) noteOutputErrno();
    if (g_outputErrno == 0) return std::nullopt;
    return QString::fromLocal8Bit(std::strerror(g_outputErrno));
}

}  // namespace standardstreams
