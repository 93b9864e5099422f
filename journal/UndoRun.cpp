/*
 * Undoes one recorded run, last step first, so that files leave a folder before the folder itself
 * goes and later names are freed before earlier ones return. run locks the journal, refuses when a
 * newer run or a changed folder stands in the way, then hands each step to the method for its
 * kind. These compare the disk with the journal and revert only what still matches; the rest is
 * left alone and listed at the end. What is undone already shows on the disk, so a stopped undo
 * can be started again.
 */
#include "journal/UndoRun.h"

#include "naming/BatchReport.h"
#include "naming/NameListing.h"

#include <QScopeGuard>

#include <algorithm>
#include <limits>

namespace {

const QString kTitle = QStringLiteral("元に戻す");

QString changedSinceRun() {
    return QStringLiteral("実行の後に変更されています");
}

// The temporary file of an undo that puts a replaced file's old bytes back: a name of its own,
// so that the next undo knows it for what it holds.
QString undoTemporaryName(const JournalStep& step) {
    return step.temporaryName + QStringLiteral(".undo");
}

// Why a replaced file stays replaced.
QString replacedFileStays(const QString& why) {
    return QStringLiteral("置き換えたファイルを戻せません（%1）").arg(why);
}

// Progress takes an int: a count of 3,000,000,000 is shown as 2,147,483,647 instead of wrapping.
int progressNumber(qsizetype value) {
    return int(qMin<qsizetype>(value, std::numeric_limits<int>::max()));
}

}  // namespace

UndoRun::UndoRun(UndoServices services) : m_services(services) {}

// A cancel never weakens an abandon, and without an undo in progress it does nothing.
void UndoRun::requestStop() {
    if (m_running && m_stop == Stop::None) m_stop = Stop::Cancel;
}

// Overrides an earlier cancel. The loop in run ends before its next step, and run then returns
// without writing a mark or showing a message.
void UndoRun::abandon() {
    if (m_running) m_stop = Stop::Abandon;
}

QString UndoRun::describe(const JournalRun& run) {
    return QStringLiteral("%1 の%2（%3 件）")
        .arg(run.started.toString(QStringLiteral("yyyy/MM/dd H:mm")), modeWords(run.mode))
        .arg(run.stepCount);
}

QString UndoRun::question(const QList<JournalRun>& runs) {
    QString text;
    for (const JournalRun& run : runs) {
        const QString folders =
            run.mode == NameMode::Rename ? run.sourceFolder : run.destinationFolders.join(u"、");
        // Steps that made folders count as created too: of 10 steps with 3 replacements, 7 are
        // named as to be deleted.
        const qint64 created = run.stepCount - run.replaceCount;
        QString what;
        if (run.mode == NameMode::Rename)
            what = QStringLiteral("リネーム元 %1 で名前を変えた %2 件を元の名前に戻します。")
                       .arg(folders, countText(run.stepCount));
        else if (run.replaceCount == 0)
            what = QStringLiteral("保存先 %1 で作ったダミー %2 件を削除します。")
                       .arg(folders, countText(created));
        else
            what = QStringLiteral(
                       "保存先 %1 で作ったダミー %2 件を削除し、置き換えた %3 件を元の"
                       "ファイルに戻します。")
                       .arg(folders, countText(created), countText(run.replaceCount));
        text += QStringLiteral("%1 の%2を元に戻します。\n%3\n\n")
                    .arg(run.started.toString(QStringLiteral("yyyy/MM/dd H:mm")),
                         modeWords(run.mode), what);
    }
    return text + QStringLiteral("元に戻しますか？");
}

void UndoRun::showWarning(const QString& text) {
    m_services.messages.show({text, MessageButtons::Ok, MessageIcon::Warning, kTitle});
}

// Gives the reason why the folder cannot be worked in, or none. A journal that records no identity
// passes if a folder is there at all; with one, another folder at the same path is refused.
std::optional<QString> UndoRun::folderProblem(const JournalFolder& folder, NameMode mode) {
    const QString word =
        mode == NameMode::Rename ? QStringLiteral("リネーム元") : QStringLiteral("保存先");
    const std::optional<FolderIdentity> now = m_services.files.folderIdentity(folder.path);
    if (!now) {
        FileError error = FileError::None;
        const bool exists = m_services.files.details(FilePath(folder.path, {}), &error) ||
                            error != FileError::NotFound;
        return exists
                   ? QStringLiteral("%1フォルダがフォルダではありません: %2").arg(word, folder.path)
                   : QStringLiteral("%1フォルダが見つかりません: %2").arg(word, folder.path);
    }
    if (folder.identity && *folder.identity != *now)
        return QStringLiteral(
                   "%1フォルダが実行の時とは別のフォルダです（別のディスクや、"
                   "名前を変えたフォルダではありませんか）: %2")
            .arg(word, folder.path);
    return std::nullopt;
}

std::optional<QString> UndoRun::refusal(const JournalRun& run) {
    if (const std::optional<JournalRun> newer = m_services.journals.newerTouching(run)) {
        return QStringLiteral(
                   "この実行の後に、同じファイルを変えた実行があります。\n"
                   "先に %1 の実行を元に戻してください。")
            .arg(describe(*newer));
    }
    // The folder the run worked in, and any other it went on in; its own sub-folders are
    // the steps' business: one the user took away holds nothing left to undo.
    QList<JournalFolder> roots;
    // For version 1 the roots come from the folder lines alone, with run.source as the last resort
    // for renames.
    if (run.version >= 2) roots.append(run.mode == NameMode::Rename ? run.source : run.destination);
    // The list grows as the loop goes, so a folder covers those below it that follow. With the
    // root /out/, the folders /out/a/ and /other/ add only /other/.
    for (const JournalFolder& folder : run.folders) {
        const bool below = std::any_of(
            roots.cbegin(), roots.cend(),
            [&](const JournalFolder& root) { return folder.path.startsWith(root.path); });
        if (!below) roots.append(folder);
    }
    if (run.mode == NameMode::Rename && roots.isEmpty()) roots.append(run.source);
    for (const JournalFolder& folder : roots)
        if (std::optional<QString> problem = folderProblem(folder, run.mode)) return problem;
    return std::nullopt;
}

// The journal's lock is held by undoing until run returns, past the mark and the closing message,
// and journal is a reference into it. A journal that cannot be opened and a run already undone end
// silently with NotStarted; a live run and a refusal are explained to the user.
RunOutcome UndoRun::run(const QString& id) {
    if (m_running) return RunOutcome::NotStarted;
    JournalStore::OpenFailure failure = JournalStore::OpenFailure::None;
    const std::unique_ptr<JournalStore::Undoing> undoing =
        m_services.journals.openForUndo(id, &failure);
    if (failure == JournalStore::OpenFailure::Live)
        showWarning(
            QStringLiteral("この実行はまだ終わっていません。終わってから元に戻してください。"));
    if (!undoing || undoing->run().undone()) return RunOutcome::NotStarted;
    const JournalRun& journal = undoing->run();
    if (const std::optional<QString> refused = refusal(journal)) {
        showWarning(*refused + QStringLiteral("\n\n何も変更していません。"));
        return RunOutcome::NotStarted;
    }
    // Set before events are let through: the yield below could deliver a second request to undo,
    // which the first line of run then turns away.
    m_running = true;
    m_stop = Stop::None;
    const auto finished = qScopeGuard([this] { m_running = false; });
    m_services.files.holdFolders();
    const auto released = qScopeGuard([this] { m_services.files.releaseFolders(); });

    std::unique_ptr<ProgressWindow> progress =
        m_services.progress.openUndo(journal.mode, [this] { requestStop(); });
    const qsizetype stepCount = journal.steps.size();
    // The values run from 0 to stepCount - 1: five steps give a maximum of 4, reached at the last
    // one.
    progress->setMaximum(progressNumber(stepCount - 1));
    progress->show();

    qint64 reverted = 0;
    qint64 alreadyUndone = 0;
    NameListing problems;
    for (qsizetype done = 0; done < stepCount; ++done) {
        // Lets a request to stop arrive. It is looked at between steps only, so no step is broken
        // off in the middle.
        if (done % 2 == 0) m_services.events.yield();
        if (m_stop != Stop::None) break;
        const qsizetype index = stepCount - 1 - done;
        const JournalStep& step = journal.steps[index];
        // Only the last step of a run that did not finish can have been cut short by the end
        // of its process: every other dummy was written whole.
        const bool mayBeCut = !journal.finished && !journal.damaged && index == stepCount - 1;
        const Result result = undoStep(*undoing, step, mayBeCut);
        if (result.outcome == Outcome::Reverted) ++reverted;
        if (result.outcome == Outcome::NeverHappened) ++alreadyUndone;
        if (result.outcome == Outcome::LeftAlone) problems.add(step.name, result.reason);
        progress->setValue(progressNumber(done));
    }
    progress->close();
    // No mark is written; a later undo finds the steps reverted so far by looking at the disk.
    if (m_stop == Stop::Abandon) return RunOutcome::Stopped;
    const bool complete = m_stop == Stop::None;
    const qint64 leftAlone = problems.size();
    const bool whole = complete && leftAlone == 0 && !journal.damaged;
    // A cancelled undo keeps whatever mark was there. A damaged journal gets Partly even with
    // nothing left alone, because the steps past the damage were not undone.
    if (complete)
        m_services.journals.markUndone(id, whole ? UndoState::Whole : UndoState::Partly, leftAlone);

    // Every step is counted once: undone now, found undone already, or left alone.
    const QString already =
        alreadyUndone == 0
            ? QString()
            : QStringLiteral("、すでに戻っていた %1 件").arg(countText(alreadyUndone));
    if (whole) {
        const QString text =
            alreadyUndone == 0
                ? QStringLiteral("元に戻しました（%1 件）。").arg(countText(reverted))
                : QStringLiteral("元に戻しました（戻した %1 件%2）。")
                      .arg(countText(reverted), already);
        m_services.messages.show({text, MessageButtons::Ok, MessageIcon::Information, kTitle});
        return RunOutcome::Complete;
    }
    QString lead = !complete ? QStringLiteral("元に戻すのを中止しました。")
                   : leftAlone > 0
                       ? QStringLiteral("元に戻しましたが、戻せないファイルがありました。")
                       : QStringLiteral("記録の読めたところまでを元に戻しました。");
    lead += QStringLiteral("\n\n戻した %1 件%2、そのまま %3 件\n")
                .arg(countText(reverted), already, countText(leftAlone));
    if (journal.damaged)
        lead += QStringLiteral(
                    "\n実行の記録が %1 件目の後で壊れているか切れています。"
                    "その後の記録は読めないため、元に戻していません。\n")
                    .arg(journal.steps.size());
    MessageRequest warning{{}, MessageButtons::Ok, MessageIcon::Warning, kTitle};
    problems.fill(warning, lead, {});
    m_services.messages.show(warning);
    return complete ? RunOutcome::Incomplete : RunOutcome::Stopped;
}

UndoRun::Result UndoRun::undoStep(JournalStore::Undoing& undoing, const JournalStep& step,
                                  bool mayBeCut) {
    switch (step.kind) {
        case JournalStep::Kind::Create:
            return undoCreate(step, mayBeCut);
        case JournalStep::Kind::Replace:
            return undoReplace(undoing, step);
        case JournalStep::Kind::MakeFolder:
            return undoMakeFolder(step);
        case JournalStep::Kind::Rename:
            break;
    }
    return undoRename(step);
}

// With mayBeCut the first 40 bytes of a 100-byte content match, and so does an empty file; without
// it only all 100 do. A file that cannot be read never matches, so the callers leave it where it
// is.
bool UndoRun::holds(const FilePath& path, const QByteArray& content, bool mayBeCut) {
    // One byte more than content tells a longer file from it.
    const std::optional<QByteArray> bytes =
        m_services.files.readFile(path, content.size() + 1, nullptr);
    return bytes && (*bytes == content || (mayBeCut && content.startsWith(*bytes)));
}

// Accepts a partial file, as the process may have been killed while writing it. What holds other
// bytes, or is not a regular file, stays. A failed removal is not reported, since the step's
// result does not depend on it.
void UndoRun::removeLeftover(const FilePath& path, const QByteArray& content) {
    if (m_services.files.entry(path).kind == EntryKind::RegularFile && holds(path, content, true))
        m_services.files.removeFile(path);
}

UndoRun::Result UndoRun::undoCreate(const JournalStep& step, bool mayBeCut) {
    const FilePath path(step.folder, step.name);
    const Entry target = m_services.files.entry(path);
    if (target.kind == EntryKind::Missing) return {Outcome::NeverHappened, {}};
    if (target.kind != EntryKind::RegularFile || !holds(path, step.content, mayBeCut))
        return {Outcome::LeftAlone, changedSinceRun()};
    const FileError error = m_services.files.removeFile(path);
    if (error != FileError::None) return {Outcome::LeftAlone, BatchReport::reason(error)};
    return {Outcome::Reverted, {}};
}

UndoRun::Result UndoRun::undoReplace(JournalStore::Undoing& undoing, const JournalStep& step) {
    FileSystem& files = m_services.files;
    const std::optional<QByteArray> oldContent = undoing.oldContent(step);
    if (!oldContent) return {Outcome::LeftAlone, QStringLiteral("実行の記録を読めません")};
    // A run killed before its rename leaves its temporary file behind, an undo killed before
    // its own rename leaves its own.
    const QString undoTemporary = undoTemporaryName(step);
    // Both go before the target is looked at, so they are cleared even when it turns out that the
    // run never replaced the file.
    removeLeftover(FilePath(step.folder, step.temporaryName), step.content);
    removeLeftover(FilePath(step.folder, undoTemporary), *oldContent);

    const FilePath path(step.folder, step.name);
    const Entry target = files.entry(path);
    const QString dummyChanged =
        replacedFileStays(QStringLiteral("ダミーが実行の後に変更されています"));
    if (target.kind == EntryKind::Missing)
        return {Outcome::LeftAlone, replacedFileStays(QStringLiteral("ダミーがありません"))};
    if (target.kind != EntryKind::RegularFile) return {Outcome::LeftAlone, dummyChanged};
    // One read serves both comparisons: with a dummy of 10 bytes and old bytes of 5000, up to 5001
    // are read, and a longer file matches neither.
    const qint64 limit = qMax(step.content.size(), oldContent->size()) + 1;
    const std::optional<QByteArray> bytes = files.readFile(path, limit, nullptr);
    // The old bytes are tried first, so a file replaced with identical bytes counts as undone
    // already and is not written again.
    if (bytes && *bytes == *oldContent) return {Outcome::NeverHappened, {}};
    if (!bytes || *bytes != step.content) return {Outcome::LeftAlone, dummyChanged};
    // The dummy over it is the run's, and nothing else keeps the user's bytes: they reach the
    // disk before they take its place.
    const FileError error =
        files.replaceFile(path, undoTemporary, *oldContent, Replacement{step.oldModified, true});
    if (error != FileError::None) return {Outcome::LeftAlone, BatchReport::reason(error)};
    return {Outcome::Reverted, {}};
}

UndoRun::Result UndoRun::undoMakeFolder(const JournalStep& step) {
    const FilePath path(step.folder, step.name);
    const EntryKind kind = m_services.files.entry(path).kind;
    if (kind == EntryKind::Missing) return {Outcome::NeverHappened, {}};
    if (kind != EntryKind::Folder) return {Outcome::LeftAlone, changedSinceRun()};
    // Only while it is empty: what the user put into it since stays, and so does the folder.
    const FileError error = m_services.files.removeEmptyFolder(path);
    if (error != FileError::None) return {Outcome::LeftAlone, BatchReport::reason(error)};
    return {Outcome::Reverted, {}};
}

// The two names decide the case. Only the new one exists: rename back. Only the old one: nothing
// to undo. Neither: the file is gone. Both: the old name is taken. Contents are not compared, so a
// file edited since the run still gets its old name back.
UndoRun::Result UndoRun::undoRename(const JournalStep& step) {
    FileSystem& files = m_services.files;
    const FilePath renamed(step.folder, step.name);
    const FilePath original(step.folder, step.oldName);
    const EntryKind now = files.entry(renamed).kind;
    const EntryKind before = files.entry(original).kind;
    if (now == EntryKind::Missing) {
        if (before != EntryKind::Missing) return {Outcome::NeverHappened, {}};
        return {Outcome::LeftAlone, BatchReport::reason(FileError::NotFound)};
    }
    if (now != EntryKind::RegularFile && now != EntryKind::Link)
        return {Outcome::LeftAlone, changedSinceRun()};
    if (before != EntryKind::Missing)
        return {Outcome::LeftAlone, QStringLiteral("元の名前がほかのファイルに使われています")};
    // Another program may take the old name between the check above and this call, hence the form
    // that does not replace.
    const FileError error = files.renameNoReplace(renamed, original);
    if (error != FileError::None) return {Outcome::LeftAlone, BatchReport::reason(error)};
    return {Outcome::Reverted, {}};
}
