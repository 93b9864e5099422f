#include "cli/CommandLine.h"

namespace {

// Splits "--name=value" into its name and value; a plain "--name" has no value.
struct Argument {
    QString name;
    std::optional<QString> value;
};

Argument split(const QString& argument) {
    const qsizetype equals = argument.indexOf(u'=');
    if (!argument.startsWith(u"--") || equals < 0) return {argument, std::nullopt};
    return {argument.left(equals), argument.mid(equals + 1)};
}

}  // namespace

std::optional<CommandLine> parseCommandLine(const QStringList& arguments, QString* error) {
    CommandLine line;
    const auto fail = [error](const QString& text) {
        *error = text;
        return std::nullopt;
    };
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const Argument argument = split(arguments[i]);
        const QString& name = argument.name;
        // The value of an option that needs one: after "=", or the next argument.
        const auto takeValue = [&]() -> std::optional<QString> {
            if (argument.value) return argument.value;
            if (i + 1 < arguments.size()) return arguments[++i];
            return std::nullopt;
        };
        if (name == u"--settings" || name == u"--source" || name == u"--destination" ||
            name == u"--mode" || name == u"--exclude") {
            const std::optional<QString> value = takeValue();
            if (!value) return fail(QStringLiteral("%1 には値が必要です。").arg(name));
            if (name == u"--settings") line.settingsFile = *value;
            if (name == u"--exclude") line.excludedFolders.append(*value);
            if (name == u"--source") line.sourceFolder = *value;
            if (name == u"--destination") line.destinationFolder = *value;
            if (name == u"--mode") {
                if (*value == u"dummy")
                    line.mode = NameMode::Dummy;
                else if (*value == u"rename")
                    line.mode = NameMode::Rename;
                else
                    return fail(
                        QStringLiteral("--mode には dummy か rename を指定してください（%1）。")
                            .arg(*value));
            }
            continue;
        }
        const bool flag = !argument.value.has_value();
        if (name == u"--undo") {
            line.undo = true;
            if (argument.value)
                line.undoId = *argument.value;
            else if (i + 1 < arguments.size() && !arguments[i + 1].startsWith(u"--"))
                line.undoId = arguments[++i];
            continue;
        }
        if (flag && name == u"--dry-run") {
            line.dryRun = true;
        } else if (flag && name == u"--history") {
            line.history = true;
        } else if (flag && name == u"--help") {
            line.help = true;
        } else if (flag && name == u"--version") {
            line.version = true;
        } else if (flag && name == u"--recursive") {
            line.recursive = true;
        } else if (flag && name == u"--keep-extension") {
            line.keepExtension = true;
        } else if (flag && name == u"--media-from-label") {
            line.mediaFromLabel = true;
        } else if (name.startsWith(u"--")) {
            return fail(QStringLiteral("知らないオプションです: %1").arg(arguments[i]));
        } else {
            return fail(QStringLiteral("余分な引数です: %1").arg(arguments[i]));
        }
    }
    if (int(line.undo) + int(line.history) + int(line.dryRun) > 1)
        return fail(QStringLiteral("--dry-run、--undo、--history は一つだけ指定してください。"));
    return line;
}

QString usageText() {
    return QStringLiteral(
        "使い方: brindle-batch [--settings FILE] [--source DIR] [--destination DIR] "
        "[--mode dummy|rename]\n"
        "                     [--recursive] [--exclude GLOB]... [--keep-extension]\n"
        "                     [--media-from-label]\n"
        "                     [--dry-run] [--undo [ID]] [--history] [--help] [--version]\n"
        "\n"
        "ウィンドウと同じ設定ファイルと規則で、ダミー作成またはリネームを実行します。\n"
        "実行はウィンドウと同じく記録され、ウィンドウからも元に戻せます。\n"
        "\n"
        "  --settings FILE      設定ファイル FILE を読みます（既定はウィンドウの設定ファイル）。"
        "書き換えはしません\n"
        "  --source DIR         作成元（リネーム元）フォルダを DIR にします（この実行だけ）\n"
        "  --destination DIR    保存先フォルダを DIR にします（この実行だけ）\n"
        "  --mode dummy|rename  ダミー作成かリネームかを選びます（この実行だけ）\n"
        "  --recursive          サブフォルダのファイルも、同じフォルダ構成で扱います\n"
        "  --exclude GLOB       名前が GLOB に合うサブフォルダを除きます（繰り返せます）\n"
        "  --keep-extension     ダミーの名前に元の拡張子を残します（IMG_0001.JPG.txt）\n"
        "  --media-from-label   媒体名に作成元のボリューム名を使います（ないときは設定の媒体名）\n"
        "  --dry-run            何も変更せず、計画を 1 ファイル 1 行で標準出力に書きます\n"
        "                       （元の名前、新しい名前、判定をタブで区切ります）\n"
        "  --undo [ID]          まだ元に戻していない最後の実行、または ID の実行を元に戻します\n"
        "  --history            元に戻せる実行を新しい順に書きます\n"
        "  --help               この説明を表示します\n"
        "  --version            版を表示します\n"
        "\n"
        "終了コード: 0 すべて完了（--dry-run: 問題のある行なし）、1 失敗またはスキップあり"
        "（--dry-run: 問題のある行あり）、2 何もしていません（使い方の誤り、読めない設定ファイルや"
        "フォルダ、空のフォルダ欄、モードの指定なし）\n");
}
