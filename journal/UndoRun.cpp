#include "journal/UndoRun.h"

#include "naming/BatchReport.h"

#include <QScopeGuard>

namespace {

const QString kTitle = QStringLiteral("元に戻す");
constexpr qsizetype kListedProblems = 10;

QString changedSinceRun() {
    return QStringLiteral("実行の後に変更されています");
}

QString modeWords(NameMode mode) {
    return mode == NameMode::Rename ? QStringLiteral("リネーム") : QStringLiteral("ダミー作成");
}

}  // namespace

UndoRun::UndoRun(UndoServices services) : m_services(services) {}

void UndoRun::requestStop() {
    if (m_running && m_stop == Stop::None) m_stop = Stop::Cancel;
}

void UndoRun::abandon() {
    if (m_running) m_stop = Stop::Abandon;
}

QString UndoRun::describe(const JournalRun& run) {
    return QStringLiteral("%1 の%2（%3 件）")
        .arg(run.started.toString(QStringLiteral("yyyy/MM/dd H:mm")), modeWords(run.mode))
        .arg(run.stepCount);
}

RunOutcome UndoRun::run(const QString& id) {
    if (m_running) return RunOutcome::NotStarted;
    const std::optional<JournalRun> journal = m_services.journals.read(id);
    if (!journal || journal->undone) return RunOutcome::NotStarted;
    m_running = true;
    m_stop = Stop::None;
    const auto finished = qScopeGuard([this] { m_running = false; });
    m_services.files.holdFolders();
    const auto released = qScopeGuard([this] { m_services.files.releaseFolders(); });

    std::unique_ptr<ProgressWindow> progress =
        m_services.progress.open(journal->mode, [this] { requestStop(); });
    const qsizetype count = journal->steps.size();
    progress->setMaximum(int(qMin<qsizetype>(count - 1, std::numeric_limits<int>::max())));
    progress->show();

    qint64 reverted = 0;
    QStringList problems;
    qint64 leftAlone = 0;
    for (qsizetype done = 0; done < count; ++done) {
        if (done % 2 == 0) m_services.events.yield();
        if (m_stop != Stop::None) break;
        const JournalStep& step = journal->steps[count - 1 - done];
        Result result{Outcome::NeverHappened, {}};
        switch (step.kind) {
            case JournalStep::Kind::Create:
                result = undoCreate(step);
                break;
            case JournalStep::Kind::Replace:
                result = undoReplace(step);
                break;
            case JournalStep::Kind::Rename:
                result = undoRename(step);
                break;
        }
        if (result.outcome == Outcome::Reverted) ++reverted;
        if (result.outcome == Outcome::LeftAlone) {
            ++leftAlone;
            if (problems.size() < kListedProblems)
                problems << step.name + QStringLiteral("：") + result.reason;
        }
        progress->setValue(int(qMin<qsizetype>(done, std::numeric_limits<int>::max())));
    }
    progress->close();
    if (m_stop == Stop::Abandon) return RunOutcome::Stopped;
    const bool complete = m_stop == Stop::None;
    if (complete) m_services.journals.markUndone(id);

    if (leftAlone == 0 && complete) {
        m_services.messages.show({QStringLiteral("元に戻しました（%1 件）。").arg(reverted),
                                  MessageButtons::Ok, MessageIcon::Information, kTitle});
        return RunOutcome::Complete;
    }
    QString text = complete ? QStringLiteral("元に戻しましたが、戻せないファイルがありました。")
                            : QStringLiteral("元に戻すのを中止しました。");
    text += QStringLiteral("\n\n戻した %1 件、そのまま %2 件\n").arg(reverted).arg(leftAlone);
    for (const QString& problem : problems) text += u'\n' + problem;
    if (leftAlone > problems.size())
        text += QStringLiteral("\nほか %1 件").arg(leftAlone - problems.size());
    m_services.messages.show({text, MessageButtons::Ok, MessageIcon::Warning, kTitle});
    return complete ? RunOutcome::Incomplete : RunOutcome::Stopped;
}

bool UndoRun::holdsStartOf(const FilePath& path, const QByteArray& content) {
    const std::optional<QByteArray> bytes =
        m_services.files.readFile(path, content.size(), nullptr);
    return bytes && content.startsWith(*bytes);
}

UndoRun::Result UndoRun::undoCreate(const JournalStep& step) {
    const FilePath path(step.folder, step.name);
    const Entry target = m_services.files.entry(path);
    if (target.kind == EntryKind::Missing) return {Outcome::NeverHappened, {}};
    // A run killed mid-write leaves a start of the dummy; that is the run's as well.
    if (target.kind != EntryKind::RegularFile || !holdsStartOf(path, step.content))
        return {Outcome::LeftAlone, changedSinceRun()};
    const FileError error = m_services.files.removeFile(path);
    if (error != FileError::None) return {Outcome::LeftAlone, BatchReport::reason(error)};
    return {Outcome::Reverted, {}};
}

UndoRun::Result UndoRun::undoReplace(const JournalStep& step) {
    FileSystem& files = m_services.files;
    const FilePath path(step.folder, step.name);
    // A run killed before its rename leaves the temporary file behind.
    const FilePath temporary(step.folder, step.temporaryName);
    if (files.entry(temporary).kind == EntryKind::RegularFile &&
        holdsStartOf(temporary, step.content))
        files.removeFile(temporary);

    const Entry target = files.entry(path);
    if (target.kind == EntryKind::Missing)
        return {Outcome::LeftAlone, BatchReport::reason(FileError::NotFound)};
    if (target.kind != EntryKind::RegularFile) return {Outcome::LeftAlone, changedSinceRun()};
    const qint64 limit = qMax(step.content.size(), step.oldContent.size());
    const std::optional<QByteArray> bytes = files.readFile(path, limit, nullptr);
    if (bytes && *bytes == step.oldContent) return {Outcome::NeverHappened, {}};
    if (!bytes || *bytes != step.content) return {Outcome::LeftAlone, changedSinceRun()};
    const FileError error = files.replaceFile(path, step.temporaryName, step.oldContent);
    if (error != FileError::None) return {Outcome::LeftAlone, BatchReport::reason(error)};
    return {Outcome::Reverted, {}};
}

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
    const FileError error = files.renameNoReplace(renamed, original);
    if (error != FileError::None) return {Outcome::LeftAlone, BatchReport::reason(error)};
    return {Outcome::Reverted, {}};
}
