/*
 * Carries out one parsed command line: help, version, the list of past runs, an undo, or a plan
 * that is either printed or run. runBatchCommand parses first and builds BatchCommand only when
 * that succeeds. For a plan, values come from a settings file or a preset, take the option
 * overrides, and then shape the source listing, the plan and the run in turn. Undo and run share
 * the file system, journal store, progress, messages and events, and both arm the events before
 * they start. Every path yields an exit status, which run() can still replace once it knows
 * whether standard output could be written.
 */
#include "cli/BatchCommand.h"

#include "cli/CommandLine.h"
#include "cli/InterruptYield.h"
#include "cli/StandardStreams.h"
#include "cli/StoppedRunMessages.h"
#include "cli/TerminalMessages.h"
#include "cli/TerminalProgress.h"
#include "cli/TerminalText.h"
#include "cli/VerboseJournals.h"
#include "cli/WindowStartUp.h"
#include "form/StartUpRules.h"
#include "journal/JournalPlace.h"
#include "journal/JournalStore.h"
#include "journal/UndoRun.h"
#include "naming/BatchPlan.h"
#include "naming/BatchReport.h"
#include "naming/BatchRun.h"
#include "naming/MediaName.h"
#include "naming/NameComposition.h"
#include "naming/PlanCsv.h"
#include "naming/SourceTree.h"
#include "platform/PosixFileSystem.h"
#include "platform/ProgramFolder.h"
#include "settings/PresetStore.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cstdio>

namespace {

// kNothingDone also reports a failed write to standard output, so in that case files may have been
// changed although the status is 2.
enum ExitStatus { kAllDone = 0, kSomeLeft = 1, kNothingDone = 2 };

// Gives the status back so that a caller can report and leave in one statement. Callers that
// return an optional drop it and return nullopt, which planAndRun turns into the same status.
int failWith(const QString& message) {
    standardstreams::writeMessage(message);
    return kNothingDone;
}

// Stopped and Incomplete share status 1, since in both cases some files may be left. A run stopped
// by a signal normally shows the signal instead, because run() ends the process by it.
int exitStatusOf(RunOutcome outcome) {
    switch (outcome) {
        case RunOutcome::NotStarted:
            return kNothingDone;
        case RunOutcome::Complete:
            return kAllDone;
        case RunOutcome::Incomplete:
        case RunOutcome::Stopped:
            break;
    }
    return kSomeLeft;
}

// Takes off one trailing separator at most, and leaves a lone one so that the root folder does not
// become an empty field. With "/" as separator, "/data/" gives "/data" and "/" stays "/".
QString withoutSeparator(const QString& folder) {
    return folder.size() > 1 && folder.endsWith(kFolderSeparator) ? folder.chopped(1) : folder;
}

class BatchCommand {
public:
    explicit BatchCommand(const CommandLine& line) : m_line(line), m_messages(line.quiet) {}

    // Output is checked after the command, so a failure in any of its writes counts: a run that
    // completed every file still returns 2 if its output was lost. The failure message has to come
    // before endByCaughtSignal, which ends the process by the signal and would leave it unsaid.
    int run() {
        const int status = runCommand();
        const std::optional<QString> failure = standardstreams::outputFailure();
        if (failure) failWith(QStringLiteral("標準出力に書き込めません（%1）。").arg(*failure));
        if (m_events.caughtSignal() != 0) m_events.endByCaughtSignal();
        return failure ? kNothingDone : status;
    }

private:
    // Help and version come before the journal check, so they work even when the journal folder is
    // unusable. Help wins when both are given.
    int runCommand() {
        if (m_line.help) {
            standardstreams::writeOutput(usageText().toUtf8());
            return kAllDone;
        }
        if (m_line.version) {
            standardstreams::writeOutput(QStringLiteral("brindle-batch %1\n")
                                             .arg(QCoreApplication::applicationVersion())
                                             .toUtf8());
            return kAllDone;
        }
        // A dry run keeps no journal and so does not need the folder. The parser refuses --dry-run
        // together with --history or --undo, so a dry run is the one command that skips this
        // check.
        if (m_line.history || m_line.undo || !m_line.dryRun) {
            if (const std::optional<QString> problem = journalPlaceProblem(m_journalFolder))
                return failWith(*problem);
        }
        if (m_line.history) return showHistory();
        if (m_line.undo) return undo();
        return planAndRun();
    }

    // Writes one line per run that is not undone, in the order the store gives them: ID, start
    // time, mode, step count, source and destination. With no such run it writes nothing and still
    // succeeds. A run with several destination folders shows the first one.
    int showHistory() {
        for (const JournalRun& run : m_journals.runs()) {
            if (run.undone()) continue;
            // A rename has no folder of its own to write to: its files stay where they are.
            const QString destination = run.destinationFolders.isEmpty()
                                            ? run.sourceFolder
                                            : run.destinationFolders.first();
            standardstreams::writeOutput(
                QByteArray(terminaltext::field(run.id) + '\t' +
                           run.started.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")).toUtf8() +
                           '\t' + (run.mode == NameMode::Rename ? "rename" : "dummy") + '\t' +
                           QByteArray::number(run.stepCount) + '\t' +
                           terminaltext::field(withoutSeparator(run.sourceFolder)) + '\t' +
                           terminaltext::field(withoutSeparator(destination)) + '\n'));
        }
        return kAllDone;
    }

    // An empty undoId here means that no ID was given, as the parser refuses an explicitly empty
    // one. The newest undoable run is then taken.
    int undo() {
        std::optional<JournalRun> journal = m_line.undoId.isEmpty()
                                                ? m_journals.newestUndoable()
                                                : m_journals.summary(m_line.undoId);
        if (!journal) {
            return failWith(
                m_line.undoId.isEmpty()
                    ? QStringLiteral("元に戻せる実行がありません。")
                    : QStringLiteral("その ID の実行はありません: %1").arg(m_line.undoId));
        }
        // A run looked up by its ID may have been undone before, so this is checked before any
        // file is touched.
        if (journal->undone())
            return failWith(
                QStringLiteral("この実行はもう元に戻してあります: %1").arg(journal->id));
        // The interrupt handler refers to this local object, so it is registered after the object
        // exists and before run() starts. The handler asks for a stop and leaves it to the run to
        // end.
        UndoRun undo(UndoServices{m_progress, m_messages, m_events, m_files, m_journals});
        m_events.arm();
        m_events.onInterrupt([&undo] { undo.requestStop(); });
        return exitStatusOf(undo.run(journal->id));
    }

    // The window's values after start-up on the settings file, or a preset's as saved, with the
    // options' overrides.
    std::optional<FormValues> values() {
        // The path is needed with a preset too, because the presets folder is found beside the
        // settings file.
        const QString path = m_line.settingsFile.value_or(settingsFilePath());
        std::optional<FormValues> read = m_line.preset ? presetValues(path) : settingsValues(path);
        if (!read) return std::nullopt;
        // Refers to the value inside read, so the overrides below change what is returned.
        FormValues& values = *read;
        if (m_line.sourceFolder) values.sourceFolder = *m_line.sourceFolder;
        if (m_line.destinationFolder) values.destinationFolder = *m_line.destinationFolder;
        // Both fields are set, so the chosen mode clears the other: --mode rename gives dummyMode
        // false and renameMode true, whatever was saved.
        if (m_line.mode) {
            values.dummyMode = *m_line.mode == NameMode::Dummy;
            values.renameMode = *m_line.mode == NameMode::Rename;
        }
        // These options can turn a saved setting on but not off: without --recursive, a saved
        // includeSubfolders stays true. Excluded folders are added to the saved ones, so two saved
        // and one given make three.
        values.options.includeSubfolders = values.options.includeSubfolders || m_line.recursive;
        values.options.excludedFolders += m_line.excludedFolders;
        values.options.keepExtension = values.options.keepExtension || m_line.keepExtension;
        values.options.mediaFromLabel = values.options.mediaFromLabel || m_line.mediaFromLabel;
        values.options.commentFields = values.options.commentFields || m_line.commentFields;
        return read;
    }

    std::optional<FormValues> settingsValues(const QString& path) {
        const QFileInfo file(path);
        // The window's own file may not exist yet; one that was named must. An empty one, such
        // as /dev/null, holds the defaults.
        if (m_line.settingsFile || file.exists()) {
            // Opened just to prove that it can be read; the values themselves are read by
            // windowValuesAfterStartUp below.
            QFile readable(path);
            if (file.isDir() || !readable.open(QIODevice::ReadOnly)) {
                failWith(QStringLiteral("設定ファイルを読めません: %1").arg(path));
                return std::nullopt;
            }
        }
        return windowValuesAfterStartUp(path);
    }

    // The start-up rules are the settings file's: a preset gives its values as saved.
    std::optional<FormValues> presetValues(const QString& settingsPath) {
        const PresetStore presets(PresetStore::folderBeside(settingsPath));
        const QString& name = *m_line.preset;
        // A name that breaks the naming rules is never looked up in the folder. It is reported
        // below like a preset that does not exist.
        const bool named = !PresetStore::nameProblem(name) && presets.contains(name);
        if (named) {
            if (std::optional<FormValues> values = presets.load(name, laidOutValues()))
                return values;
            // Reached when the preset exists but load gave no values, so the message shows its
            // path rather than the list of saved names.
            failWith(QStringLiteral("プリセットを読めません: %1").arg(presets.pathOf(name)));
            return std::nullopt;
        }
        const QStringList saved = presets.names();
        failWith(saved.isEmpty()
                     ? QStringLiteral("そのプリセットはありません: %1\n"
                                      "プリセットはまだ保存されていません（%2）。")
                           .arg(name, presets.folder())
                     : QStringLiteral("そのプリセットはありません: %1\n保存してあるプリセット: %2")
                           .arg(name, saved.join(QStringLiteral("、"))));
        return std::nullopt;
    }

    // The mode and the folder fields are checked before the source is listed, and no file is
    // changed before runPlan at the end. Each failure on the way returns 2.
    int planAndRun() {
        const std::optional<FormValues> read = values();
        if (!read) return kNothingDone;
        // Follows the overrides in values(), so the label is worked out from the form with
        // --source and --media-from-label already applied.
        const FormValues form = withMediaName(*read, mediaLabel(*read, m_files));
        const NameMode mode = selectedMode(form);
        const bool dummy = mode == NameMode::Dummy;
        const QString sourceWord = dummy ? QStringLiteral("作成元") : QStringLiteral("リネーム元");
        if (mode == NameMode::None)
            return failWith(QStringLiteral(
                "モードが選ばれていません。--mode dummy か --mode rename を指定してください。"));
        if (form.sourceFolder.isEmpty())
            return failWith(
                QStringLiteral("%1フォルダが指定されていません（--source）。").arg(sourceWord));
        if (dummy && form.destinationFolder.isEmpty())
            return failWith(
                QStringLiteral("保存先フォルダが指定されていません（--destination）。"));

        // gatherSource reports two kinds of trouble: unread lists sub-folders that were left out,
        // while error means that the source itself failed and ends the command.
        FileError error = FileError::None;
        QList<UnreadFolder> unread;
        SeenFolders seen;
        const QList<ListedFile> listing =
            gatherSource(m_files, form, mode, m_dateFormats, &error, &unread, &seen);
        // A sub-folder that cannot be read is named; the rest goes on.
        for (const UnreadFolder& folder : unread)
            standardstreams::writeMessage(
                QStringLiteral("フォルダを読めません（%1）: %2")
                    .arg(BatchReport::reason(folder.error), folder.folder));
        if (error != FileError::None)
            return failWith(QStringLiteral("%1フォルダを開けません（%2）: %3")
                                .arg(sourceWord,
                                     BatchReport::reason(error, m_files.lastOtherErrorText()),
                                     form.sourceFolder));
        // A rename keeps its files in the source folder, which gatherSource has just opened, so
        // only a dummy run has a separate destination to check.
        const QString destinationFolder = dummy ? form.destinationFolder : form.sourceFolder;
        if (dummy && !m_files.folderIdentity(destinationFolder))
            return failWith(
                QStringLiteral("保存先フォルダを開けません: %1").arg(form.destinationFolder));

        // The same content goes to planTree and to runPlan, so the run writes what the plan was
        // judged on.
        const StubContent content =
            stubContent(form.comment, form.media, form.options.commentFields);
        // seen is moved into readDestination and must not be read after this.
        const BatchPlan plan = planTree(
            listing, nameOptions(form, mode), content,
            readDestination(m_files, destinationFolder, form.sourceFolder, std::move(seen)),
            m_files);
        // Leaves before the signals are armed and before a BatchRun exists, which is what keeps a
        // dry run free of changes.
        if (m_line.dryRun) return printPlan(plan, listing);

        StoppedRunMessages messages(m_messages, m_events, m_progress, mode);
        // Declared before run so that it is destroyed after it: run works through this object when
        // --verbose is given, and straight on m_journals otherwise.
        std::optional<VerboseJournals> verbose;
        if (m_line.verbose) verbose.emplace(m_journals, plan, listing);
        BatchRun run(BatchServices{m_progress, messages, m_events, m_files,
                                   verbose ? static_cast<RunJournals&>(*verbose) : m_journals,
                                   m_dateFormats});
        m_events.arm();
        m_events.onInterrupt([&run] { run.requestStop(); });
        return exitStatusOf(run.runPlan(plan, listing, content));
    }

    // A problem row gives status 1 although nothing was attempted. --quiet hides the summary only
    // when there is no such row.
    int printPlan(const BatchPlan& plan, const QList<ListedFile>& listing) {
        const bool problems = std::any_of(plan.rows.begin(), plan.rows.end(), isProblem);
        // With no --format given the optional is empty and compares unequal to Csv, so
        // tab-separated text is the default.
        if (m_line.format == PlanFormat::Csv)
            standardstreams::writeOutput(planCsv(plan, listing, PlanRowText(m_dateFormats)));
        else
            standardstreams::writeOutput(tabSeparatedPlan(plan, listing));
        if (problems || !m_line.quiet) standardstreams::writeMessage(planSummary(plan));
        return problems ? kSomeLeft : kAllDone;
    }

    // row.file is an index into listing, so both must come from the same gathering. Folder and
    // name are joined as they are: folder "sub/", name "a.txt" and target "b.txt" give "sub/a.txt"
    // and "sub/b.txt", then the verdict. A row without a target gets an empty field, not the bare
    // folder.
    static QByteArray tabSeparatedPlan(const BatchPlan& plan, const QList<ListedFile>& listing) {
        QByteArray lines;
        for (const PlanRow& row : plan.rows) {
            const QString& folder = listing[row.file].folder;
            lines += terminaltext::field(QString(folder + listing[row.file].name)) + '\t' +
                     terminaltext::field(row.target.isEmpty() ? QString()
                                                              : QString(folder + row.target)) +
                     '\t' + QByteArrayView(verdictCode(row.verdict)) + '\n';
        }
        return lines;
    }

    // A reference, so the parsed line must outlive this object; runBatchCommand keeps it in a
    // local for the whole run.
    const CommandLine& m_line;
    PosixFileSystem m_files;
    // Must stay above m_journals: members are initialised in the order of declaration, and the
    // store is built from this path.
    const QString m_journalFolder = JournalStore::defaultFolder();
    JournalStore m_journals{m_journalFolder};
    TerminalProgress m_progress;
    TerminalMessages m_messages;
    InterruptYield m_events;
    // Read once, so the listing, the CSV plan and the run all use the same formats.
    DateFormats m_dateFormats = systemDateFormats();
};

}  // namespace

int runBatchCommand(const QStringList& arguments) {
    // An empty "$@" in a script must not run the saved settings on the window's last folder.
    if (arguments.isEmpty()) {
        // The usage goes to standard error here, unlike with --help, so a script that captures the
        // output does not take it for a result.
        standardstreams::writeMessage(QStringLiteral("何をするかを指定してください。"));
        const QByteArray usage = usageText().toUtf8();
        std::fwrite(usage.constData(), 1, size_t(usage.size()), stderr);
        return kNothingDone;
    }
    QString error;
    const std::optional<CommandLine> line = parseCommandLine(arguments, &error);
    if (!line) {
        standardstreams::writeMessage(error);
        standardstreams::writeMessage(
            QStringLiteral("詳しくは brindle-batch --help を見てください。"));
        return kNothingDone;
    }
    return BatchCommand(*line).run();
}
