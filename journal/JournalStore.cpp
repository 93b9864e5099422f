/*
 * Keeps one journal file per run in a folder, and beside it a small mark file once an undo has
 * been recorded. Nothing is cached: each query lists the folder again and reads what it needs
 * through journalscan. The store's own lock is held while a journal is created, taken for undo or
 * cleaned up, and a journal's lock tells whether its run is live. Ids are time stamps, so sorting
 * them as text sorts the runs by age, and the searches for the newest or oldest run rest on that.
 */
#include "journal/JournalStore.h"

#include "journal/JournalFormat.h"
#include "journal/JournalPlace.h"
#include "journal/JournalScan.h"
#include "journal/JournalWriter.h"
#include "naming/BatchReport.h"
#include "platform/AppendOnlyFile.h"
#include "platform/FolderIdentityOf.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QSet>

namespace {

const QString kSuffix = QStringLiteral(".journal");
const QString kMarkSuffix = QStringLiteral(".undo");

// The names a run changed, each as its folder and name joined.
QSet<QString> touchedNames(const JournalRun& run) {
    QSet<QString> names;
    names.reserve(run.steps.size());
    for (const JournalStep& step : run.steps) {
        names.insert(step.folder + step.name);
        // A rename frees one name and fills another. A later run that creates a file under the
        // freed name blocks the undo as much as one that changes the new name, so both count.
        if (step.kind == JournalStep::Kind::Rename) names.insert(step.folder + step.oldName);
    }
    return names;
}

}  // namespace

JournalStore::JournalStore(QString folder) : m_folder(std::move(folder)) {}

QString JournalStore::defaultFolder() {
    QString state = qEnvironmentVariable("XDG_STATE_HOME");
    // The base directory specification ignores a relative path.
    if (state.isEmpty() || !QDir::isAbsolutePath(state))
        state = QDir::homePath() + QStringLiteral("/.local/state");
    return state + QStringLiteral("/Brindle/runs");
}

QString JournalStore::pathOf(const QString& id) const {
    return m_folder + u'/' + id + kSuffix;
}

QString JournalStore::markPathOf(const QString& id) const {
    return m_folder + u'/' + id + kMarkSuffix;
}

QString JournalStore::storeLockPath() const {
    return m_folder + QStringLiteral("/.lock");
}

QStringList JournalStore::ids() const {
    QStringList names = QDir(m_folder).entryList({u'*' + kSuffix}, QDir::Files);
    // The suffix goes before the sort: with it, X-01.journal would come before X.journal, since
    // '-' sorts before '.', while the bare id X rightly comes before X-01.
    for (QString& name : names) name.chop(kSuffix.size());
    names.sort();
    return names;
}

std::unique_ptr<RunJournal> JournalStore::begin(NameMode mode, const QString& sourceFolder,
                                                const QString& destinationFolder, QString* error) {
    if (const std::optional<QString> problem = journalPlaceProblem(m_folder)) {
        *error = *problem;
        return nullptr;
    }
    if (!QDir().mkpath(m_folder)) {
        *error =
            QStringLiteral("%1（%2）").arg(m_folder, BatchReport::reason(FileError::AccessDenied));
        return nullptr;
    }
    // Journals hold the old bytes of replaced files, so other users are kept out, also from a
    // folder that was there before.
    QFile::setPermissions(m_folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // Held while this run looks for another in its folder and starts its journal, so that two
    // runs starting together see each other.
    const std::unique_ptr<FileLock> storeLock = FileLock::wait(storeLockPath());
    const JournalFolder source{sourceFolder, folderIdentityOf(sourceFolder)};
    const JournalFolder destination{destinationFolder, folderIdentityOf(destinationFolder)};
    if (destination.identity) {
        if (const std::optional<JournalRun> other = liveRunWriting(*destination.identity)) {
            *error = QStringLiteral(
                         "別の実行（%1 に始まった%2）がこのフォルダを使っています。"
                         "終わってからもう一度実行してください。\n%3")
                         .arg(other->started.toString(QStringLiteral("yyyy/MM/dd H:mm:ss")),
                              modeWords(other->mode), destinationFolder);
            return nullptr;
        }
    }
    const QDateTime started = QDateTime::currentDateTime();
    // Ids sort as their runs started; a second run within the same millisecond gets a suffix.
    const QString stamp = started.toString(QStringLiteral("yyyyMMdd-HHmmss-zzz"));
    FileError failure = FileError::None;
    // Only a taken id leads to another attempt; any other failure ends the loop and is reported
    // below. The suffix is padded to two digits so that text order stays numeric: -02 sorts before
    // -10.
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString id =
            attempt == 0 ? stamp : stamp + u'-' + QString::number(attempt).rightJustified(2, u'0');
        std::unique_ptr<AppendOnlyFile> file = AppendOnlyFile::create(pathOf(id), &failure);
        if (failure == FileError::AlreadyExists) continue;
        if (!file) break;
        failure = file->append(journalformat::header(mode, source, destination, started));
        if (failure != FileError::None) {
            file->discard();
            break;
        }
        // Older journals make room only once this one is kept, after the run: a run that
        // changes nothing takes no run out of the history, and no run waits for a removal.
        return std::make_unique<JournalWriter>(std::move(file), id, [this] { removeOldest(); });
    }
    *error = QStringLiteral("%1（%2）").arg(m_folder, BatchReport::reason(failure));
    return nullptr;
}

// Asks for the lock first, so that journals of ended runs are not parsed. Only the destination in
// the head is compared, hence no counting of steps; a journal without an identity never matches.
std::optional<JournalRun> JournalStore::liveRunWriting(const FolderIdentity& folder) const {
    const QStringList all = ids();
    for (auto id = all.crbegin(); id != all.crend(); ++id) {
        if (!FileLock::isHeld(pathOf(*id))) continue;
        QFile file(pathOf(*id));
        if (!file.open(QIODevice::ReadOnly)) continue;
        const std::optional<JournalRun> run = journalscan::summary(file, false);
        if (run && run->destination.identity == folder) return run;
    }
    return std::nullopt;
}

// Works from the oldest on until both limits hold. With 52 journals that fit in kKeptBytes, two
// go; one that is locked or cannot be removed is passed over, and the next oldest goes in its
// stead.
void JournalStore::removeOldest() {
    const std::unique_ptr<FileLock> storeLock = FileLock::wait(storeLockPath());
    const QStringList all = ids();
    qint64 bytes = 0;
    for (const QString& id : all) bytes += QFileInfo(pathOf(id)).size();
    qsizetype count = all.size();
    // The newest stays whatever its size: it is the run just kept.
    for (qsizetype i = 0; i + 1 < all.size(); ++i) {
        if (count <= kKeptRuns && bytes <= kKeptBytes) break;
        FileLock::Outcome outcome = FileLock::Outcome::Failed;
        const std::unique_ptr<FileLock> lock = FileLock::tryLock(pathOf(all[i]), &outcome);
        if (!lock) continue;
        const qint64 size = QFileInfo(pathOf(all[i])).size();
        // The journal goes before its mark: when its removal fails the mark stays, and the run is
        // not taken for one still to be undone.
        if (!QFile::remove(pathOf(all[i]))) continue;
        QFile::remove(markPathOf(all[i]));
        bytes -= size;
        --count;
    }
}

std::optional<JournalRun> JournalStore::read(const QString& id, bool withSteps) const {
    QFile file(pathOf(id));
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    // Asked before the reading, so that a run ending in between counts as live, rather than one
    // read halfway as ended.
    const bool live = FileLock::isHeld(pathOf(id));
    // A live run's steps are not counted: its journal grows as they are read.
    std::optional<JournalRun> run =
        withSteps ? journalscan::steps(file) : journalscan::summary(file, !live);
    if (!run) return std::nullopt;
    run->id = id;
    run->live = live;
    readMark(*run);
    return run;
}

// The counts come from the summary, only the steps and their folders from the second read: for an
// ended run of 5000 steps and a count of 200, stepCount stays 5000 while steps holds 200.
std::optional<JournalRun> JournalStore::withFirstSteps(const QString& id, qsizetype count) const {
    std::optional<JournalRun> run = read(id, false);
    if (!run) return std::nullopt;
    QFile file(pathOf(id));
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    std::optional<JournalRun> first = journalscan::firstSteps(file, count);
    if (!first) return std::nullopt;
    run->steps = std::move(first->steps);
    run->folders = std::move(first->folders);
    return run;
}

// The mark is one line: undone or partly, the time, and for partly the number of steps left alone.
// The ISO time has no spaces, so partly gives exactly three fields. Without a mark, or with
// another form of line, undoState is not touched.
void JournalStore::readMark(JournalRun& run) const {
    QFile file(markPathOf(run.id));
    if (!file.open(QIODevice::ReadOnly)) return;
    const QList<QByteArray> fields = file.readLine(256).trimmed().split(' ');
    if (fields.first() == "undone") {
        run.undoState = UndoState::Whole;
    } else if (fields.first() == "partly" && fields.size() == 3) {
        run.undoState = UndoState::Partly;
        run.leftAlone = fields[2].toLongLong();
    }
}

QList<JournalRun> JournalStore::runs() const {
    QList<JournalRun> result;
    const QStringList all = ids();
    for (auto id = all.crbegin(); id != all.crend(); ++id)
        if (std::optional<JournalRun> run = read(*id, false)) result.append(std::move(*run));
    return result;
}

std::optional<JournalRun> JournalStore::newestUndoable() const {
    const QStringList all = ids();
    for (auto id = all.crbegin(); id != all.crend(); ++id) {
        std::optional<JournalRun> run = read(*id, false);
        if (run && !run->live && !run->undone() && run->stepCount > 0) return run;
    }
    return std::nullopt;
}

std::optional<JournalRun> JournalStore::summary(const QString& id) const {
    return read(id, false);
}

// A return of nullptr drops undoing and with it the journal's lock; on success that lock leaves
// with the object, while the store's is held for the inner block only. NotFound also stands for a
// journal that cannot be opened or parsed.
std::unique_ptr<JournalStore::Undoing> JournalStore::openForUndo(const QString& id,
                                                                 OpenFailure* failure) const {
    *failure = OpenFailure::NotFound;
    auto undoing = std::make_unique<Undoing>();
    {
        // A run takes its journal's lock while it holds the store's: this one never takes a
        // journal that a run has just made but not locked yet.
        const std::unique_ptr<FileLock> storeLock = FileLock::wait(storeLockPath());
        FileLock::Outcome outcome = FileLock::Outcome::Failed;
        undoing->m_lock = FileLock::tryLock(pathOf(id), &outcome);
        if (outcome == FileLock::Outcome::Busy) *failure = OpenFailure::Live;
        if (!undoing->m_lock) return nullptr;
    }
    undoing->m_file = std::make_unique<QFile>(pathOf(id));
    if (!undoing->m_file->open(QIODevice::ReadOnly)) return nullptr;
    std::optional<JournalRun> run = journalscan::steps(*undoing->m_file);
    if (!run) return nullptr;
    run->id = id;
    readMark(*run);
    undoing->m_run = std::move(*run);
    *failure = OpenFailure::None;
    return undoing;
}

std::optional<QByteArray> JournalStore::Undoing::oldContent(const JournalStep& step) {
    return journalscan::oldContent(*m_file, m_run, step);
}

// ids() gives the oldest first, so the first hit is the oldest. With runs A, B and C on one file,
// undoing A names B and undoing B names C, which leads to the order C, B, A. The steps of one
// newer journal at a time are in memory.
std::optional<JournalRun> JournalStore::newerTouching(const JournalRun& run) const {
    const QSet<QString> names = touchedNames(run);
    for (const QString& id : ids()) {
        if (id <= run.id) continue;
        std::optional<JournalRun> newer = read(id, true);
        if (!newer || newer->undone()) continue;
        for (const JournalStep& step : newer->steps) {
            const bool touches = names.contains(step.folder + step.name) ||
                                 (step.kind == JournalStep::Kind::Rename &&
                                  names.contains(step.folder + step.oldName));
            if (touches) {
                newer->steps.clear();
                return newer;
            }
        }
    }
    return std::nullopt;
}

// QSaveFile puts the new mark in place only at commit, so a failed write leaves an earlier mark as
// it was and makes commit return false. leftAlone is written for a partial undo alone.
bool JournalStore::markUndone(const QString& id, UndoState state, qint64 leftAlone) {
    QSaveFile file(markPathOf(id));
    if (!file.open(QIODevice::WriteOnly)) return false;
    const QByteArray when = QDateTime::currentDateTime().toString(Qt::ISODate).toLatin1();
    file.write(state == UndoState::Whole
                   ? QByteArray("undone " + when + '\n')
                   : QByteArray("partly " + when + ' ' + QByteArray::number(leftAlone) + '\n'));
    return file.commit();
}
