/*
 * Goes through the arguments in order and answers the first help or version option with UTF-8 text
 * on standard output, ignoring what follows it. The result is the exit status.
 */
#include "app/StartOptions.h"

#include <QByteArrayView>
#include <QString>

#include <cstdio>

namespace {

const char* const kUsage =
    "使い方: brindle [Qt のオプション]\n"
    "\n"
    "フォルダのファイルごとにダミーファイルを作るか、ファイルをリネームする\n"
    "ウィンドウを開きます。ウィンドウなしで実行するには brindle-batch を\n"
    "使います（brindle-batch --help）。\n"
    "\n"
    "  -h, --help     この説明を書きます\n"
    "  -V, --version  版を書きます\n";

// The flush is part of the test because buffered output can fail only when it leaves the buffer;
// either failure gives status 2.
int write(const QByteArray& text) {
    const bool written =
        std::fwrite(text.constData(), 1, size_t(text.size()), stdout) == size_t(text.size()) &&
        std::fflush(stdout) == 0;
    if (written) return 0;
    std::fputs("brindle: 標準出力に書き込めません。\n", stderr);
    return 2;
}

}  // namespace

std::optional<int> answerStartOptions(int argc, const char* const argv[]) {
    for (int i = 1; i < argc; ++i) {
        const QByteArrayView argument(argv[i]);
        if (argument == "--help" || argument == "-h") return write(kUsage);
        if (argument == "--version" || argument == "-V")
            return write(
                QStringLiteral("brindle %1\n").arg(QStringLiteral(BRINDLE_VERSION)).toUtf8());
    }
    return std::nullopt;
}
