/*
 * Reads the arguments from left to right into a CommandLine, then checks which options may stand
 * together. Each argument is tried as the end mark, a group of short flags, an option with a
 * value, --undo and a long flag, in that order; what is left is an error. The first problem ends
 * the parsing with a message and no result. Combinations are checked after the loop, so the order
 * in which options are given does not matter to them. The usage text is kept by hand beside the
 * parser.
 */
#include "cli/CommandLine.h"

#include <array>

using namespace Qt::StringLiterals;

namespace {

// Splits "--name=value" into its name and value; a plain "--name" has no value.
struct Argument {
    // The whole argument when nothing was split off, which includes a stray word that is no
    // option.
    QString name;
    // Empty text and no value differ: "--undo=" holds an empty text and is refused, while "--undo"
    // holds nothing and means the newest run.
    std::optional<QString> value;
};

// Cuts at the first equals sign, so a value may contain more of them: "--source=/a=b" gives
// "--source" and "/a=b". Text without the two dashes, such as "a=b", stays whole.
Argument split(const QString& argument) {
    const qsizetype equals = argument.indexOf(u'=');
    if (!argument.startsWith(u"--") || equals < 0) return {argument, std::nullopt};
    return {argument.left(equals), argument.mid(equals + 1)};
}

// The long name of a short flag, or an empty text for a letter that is none.
QString longFlag(QChar letter) {
    // The empty text for an unknown letter matches no entry in setFlag, and that is how the parser
    // notices it. Options that take a value, and --undo, have no short form.
    switch (letter.unicode()) {
        case u'h':
            return u"--help"_s;
        case u'V':
            return u"--version"_s;
        case u'n':
            return u"--dry-run"_s;
        case u'q':
            return u"--quiet"_s;
        case u'v':
            return u"--verbose"_s;
        default:
            return {};
    }
}

// Sets the flag of a long option; false when name is no flag of ours.
bool setFlag(CommandLine& line, const QString& name) {
    // The count must match the list. One entry too many does not compile, but a count that is too
    // high leaves null entries, which the loop below would compare and write through.
    const std::array<std::pair<const char16_t*, bool CommandLine::*>, 10> flags = {{
        {u"--dry-run", &CommandLine::dryRun},
        {u"--recursive", &CommandLine::recursive},
        {u"--keep-extension", &CommandLine::keepExtension},
        {u"--media-from-label", &CommandLine::mediaFromLabel},
        {u"--fields", &CommandLine::commentFields},
        {u"--history", &CommandLine::history},
        {u"--quiet", &CommandLine::quiet},
        {u"--verbose", &CommandLine::verbose},
        {u"--help", &CommandLine::help},
        {u"--version", &CommandLine::version},
    }};
    for (const auto& [flag, member] : flags) {
        if (name == flag) {
            line.*member = true;
            return true;
        }
    }
    return false;
}

// The first option given that the command in line does not use, if any.
std::optional<QString> unusedOption(const CommandLine& line) {
    // Every option is of use to a plan or a run, so only --undo and --history go on to the checks.
    if (!line.undo && !line.history) return std::nullopt;
    // What counts is that the option was given, not its value: "--source=" with --history is
    // refused too. When several do not fit, the first in this order is named.
    if (line.settingsFile) return u"--settings"_s;
    if (line.preset) return u"--preset"_s;
    if (line.sourceFolder) return u"--source"_s;
    if (line.destinationFolder) return u"--destination"_s;
    if (line.mode) return u"--mode"_s;
    if (line.recursive) return u"--recursive"_s;
    if (!line.excludedFolders.isEmpty()) return u"--exclude"_s;
    if (line.keepExtension) return u"--keep-extension"_s;
    if (line.mediaFromLabel) return u"--media-from-label"_s;
    if (line.commentFields) return u"--fields"_s;
    if (line.verbose) return u"--verbose"_s;
    // --quiet is refused for --history alone, whose list is all it has to give; an undo accepts
    // it.
    if (line.history && line.quiet) return u"--quiet"_s;
    return std::nullopt;
}

}  // namespace

// Writes to error only on failure, and without a null check, so the caller must pass a valid
// pointer. When an option with a value is repeated the last one wins, except for --exclude, which
// collects them.
std::optional<CommandLine> parseCommandLine(const QStringList& arguments, QString* error) {
    CommandLine line;
    const auto fail = [error](const QString& text) {
        *error = text;
        return std::nullopt;
    };
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& given = arguments[i];
        // No command takes plain arguments, so anything after the end mark is an error.
        if (given == u"--") {
            if (i + 1 < arguments.size())
                return fail(QStringLiteral("余分な引数です: %1").arg(arguments[i + 1]));
            break;
        }
        // Short flags can be joined: "-nq" sets dryRun and quiet, and "-nx" fails at the x. A lone
        // "-" is too short for this and ends up as an extra argument.
        if (given.size() > 1 && given.startsWith(u'-') && !given.startsWith(u"--")) {
            for (const QChar letter : QStringView(given).mid(1)) {
                if (!setFlag(line, longFlag(letter)))
                    return fail(QStringLiteral("知らないオプションです: -%1").arg(letter));
            }
            continue;
        }
        const Argument argument = split(given);
        const QString& name = argument.name;
        // The value of an option that needs one: after "=", or the next argument.
        const auto takeValue = [&]() -> std::optional<QString> {
            // A value after "=" may be empty. Otherwise the next argument is taken as it stands,
            // even if it starts with a dash, and i moves on so that the loop does not read it
            // again.
            if (argument.value) return argument.value;
            if (i + 1 < arguments.size()) return arguments[++i];
            return std::nullopt;
        };
        if (name == u"--settings" || name == u"--source" || name == u"--destination" ||
            name == u"--mode" || name == u"--exclude" || name == u"--preset" ||
            name == u"--format") {
            const std::optional<QString> value = takeValue();
            if (!value) return fail(QStringLiteral("%1 には値が必要です。").arg(name));
            if (name == u"--settings") line.settingsFile = *value;
            if (name == u"--preset") line.preset = *value;
            if (name == u"--format") {
                // The comparison is exact, so "CSV" is refused.
                if (*value == u"tsv")
                    line.format = PlanFormat::Tsv;
                else if (*value == u"csv")
                    line.format = PlanFormat::Csv;
                else
                    return fail(
                        QStringLiteral("--format には tsv か csv を指定してください（%1）。")
                            .arg(*value));
            }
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
        // Kept apart from the options above because its value may be missing: "--undo -q" leaves
        // "-q" for the next round, while "--undo 7" takes 7 as the ID.
        if (name == u"--undo") {
            line.undo = true;
            // The ID is optional, so only a next argument that is no option is taken for it.
            if (argument.value)
                line.undoId = *argument.value;
            else if (i + 1 < arguments.size() && !arguments[i + 1].startsWith(u'-'))
                line.undoId = arguments[++i];
            else
                continue;
            // An empty ID is a variable left unset, not a wish for the newest run.
            if (line.undoId.isEmpty()) return fail(QStringLiteral("--undo の ID が空です。"));
            continue;
        }
        // setFlag looks up and sets in one step, so it works on a copy, and line changes only
        // after "--quiet=1" and the like have been refused.
        CommandLine flagged = line;
        if (setFlag(flagged, name)) {
            if (argument.value) return fail(QStringLiteral("%1 は値を取りません。").arg(name));
            line = flagged;
            continue;
        }
        // A dash with something after it was meant as an option; a plain word or a lone "-" is
        // called an extra argument.
        if (name.startsWith(u'-') && name.size() > 1)
            return fail(QStringLiteral("知らないオプションです: %1").arg(given));
        return fail(QStringLiteral("余分な引数です: %1").arg(given));
    }
    // Help and version skip the checks below, so "--help --undo --history" still shows the help. A
    // mistake found in the loop has already failed by now.
    if (line.help || line.version) return line;
    // Adds the three flags as 0 or 1, so a sum above 1 means that at least two commands were asked
    // for.
    if (int(line.undo) + int(line.history) + int(line.dryRun) > 1)
        return fail(QStringLiteral("--dry-run、--undo、--history は一つだけ指定してください。"));
    // This also refuses --format with --undo or --history, since dryRun cannot be set beside them
    // at this point.
    if (line.format && !line.dryRun)
        return fail(QStringLiteral("--format は --dry-run と一緒に使ってください。"));
    if (line.quiet && line.verbose)
        return fail(QStringLiteral("--quiet と --verbose は一緒に使えません。"));
    // Exactly one of undo and history is set when an option is returned, so the message can name
    // the command that it clashes with.
    if (const std::optional<QString> option = unusedOption(line))
        return fail(QStringLiteral("%1 は %2 と一緒には使えません。")
                        .arg(*option, line.undo ? u"--undo"_s : u"--history"_s));
    return line;
}

// Shown for --help and for a call without arguments. A new option has to be added here as well as
// to the parser, as nothing ties the two together.
QString usageText() {
    return QStringLiteral(
        "使い方: brindle-batch [-n [--format tsv|csv]] [-q | -v] [--settings FILE]\n"
        "                      [--preset NAME] [--source DIR]\n"
        "                      [--destination DIR] [--mode dummy|rename]\n"
        "                      [--recursive] [--exclude GLOB]... [--keep-extension]\n"
        "                      [--media-from-label] [--fields]\n"
        "        brindle-batch --history\n"
        "        brindle-batch [-q] --undo [ID]\n"
        "        brindle-batch -h | -V\n"
        "\n"
        "ウィンドウと同じ設定ファイルと規則で、ダミー作成またはリネームを\n"
        "実行します。実行は記録され、ウィンドウからも元に戻せます。\n"
        "\n"
        "  --settings FILE      設定ファイル FILE を読みます（書き換えません）\n"
        "  --preset NAME        設定ファイルの代わりにプリセット NAME を読みます\n"
        "                       （設定ファイルの隣の presets フォルダから）\n"
        "  --source DIR         作成元（リネーム元）フォルダ（この実行だけ）\n"
        "  --destination DIR    保存先フォルダ（この実行だけ）\n"
        "  --mode dummy|rename  ダミー作成かリネームか（この実行だけ）\n"
        "  --recursive          サブフォルダも同じフォルダ構成で扱います\n"
        "  --exclude GLOB       GLOB に合う名前のサブフォルダを除きます\n"
        "  --keep-extension     ダミーの名前に元の拡張子を残します\n"
        "  --media-from-label   媒体名に作成元のボリューム名を使います\n"
        "  --fields             コメントの {名前} {パス} などをファイルごとの値にします\n"
        "  -n, --dry-run        何も変更せず、計画を 1 ファイル 1 行で書きます\n"
        "                       （元の名前、新しい名前、判定をタブで区切ります）\n"
        "      --format tsv|csv --dry-run の書式: tsv（既定）か、一覧で確認の\n"
        "                       書き出しと同じ CSV（UTF-8、BOM 付き）\n"
        "  -q, --quiet          すべて完了したときは何も書きません\n"
        "  -v, --verbose        処理したファイルを 1 行ずつ標準出力に書きます\n"
        "      --history        元に戻せる実行を新しい順に書きます\n"
        "      --undo [ID]      最後の実行、または ID の実行を元に戻します\n"
        "  -h, --help           この説明を書きます\n"
        "  -V, --version        版を書きます\n"
        "  --                   オプションの終わり\n"
        "\n"
        "終了コード:\n"
        "  0    すべて完了（--dry-run: 問題のある行なし）\n"
        "  1    失敗またはスキップあり（--dry-run: 問題のある行あり）\n"
        "  2    何もしていません（使い方の誤り、読めない設定ファイルやフォルダ、\n"
        "       空のフォルダ欄、モードの指定なし）、または標準出力に書けません\n"
        "  130  Ctrl+C で中止（シグナルで終わります。SIGTERM では 143）\n");
}
