#include "journal/JournalStore.h"

#include "journal/JournalFormat.h"
#include "journal/JournalWriter.h"
#include "naming/BatchReport.h"
#include "platform/AppendOnlyFile.h"

#include <QDateTime>
#include <QDir>
#include <QFile>

namespace {

const QString kSuffix = QStringLiteral(".journal");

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

QStringList JournalStore::ids() const {
    QStringList names = QDir(m_folder).entryList({u'*' + kSuffix}, QDir::Files);
    for (QString& name : names) name.chop(kSuffix.size());
    names.sort();
    return names;
}

std::unique_ptr<RunJournal> JournalStore::begin(NameMode mode, const QString& sourceFolder,
                                                QString* error) {
    if (!QDir().mkpath(m_folder)) {
        *error =
            QStringLiteral("%1（%2）").arg(m_folder, BatchReport::reason(FileError::AccessDenied));
        return nullptr;
    }
    QFile::setPermissions(m_folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QDateTime started = QDateTime::currentDateTime();
    // Ids sort as their runs started; a second run within the same millisecond gets a suffix.
    const QString stamp = started.toString(QStringLiteral("yyyyMMdd-HHmmss-zzz"));
    FileError failure = FileError::None;
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString id =
            attempt == 0 ? stamp : stamp + u'-' + QString::number(attempt).rightJustified(2, u'0');
        const QString path = pathOf(id);
        std::unique_ptr<AppendOnlyFile> file = AppendOnlyFile::create(path, &failure);
        if (failure == FileError::AlreadyExists) continue;
        if (!file) break;
        failure = file->append(journalformat::header(mode, sourceFolder, started));
        if (failure != FileError::None) {
            file->close();
            QFile::remove(path);
            break;
        }
        // Older journals make room only once this one is kept, after the run: a run that
        // changes nothing takes no run out of the history, and no run waits for a removal.
        return std::make_unique<JournalWriter>(std::move(file), path, id,
                                               [this] { removeOldest(); });
    }
    *error = QStringLiteral("%1（%2）").arg(m_folder, BatchReport::reason(failure));
    return nullptr;
}

void JournalStore::removeOldest() {
    const QStringList all = ids();
    for (qsizetype i = 0; i + kKeptRuns < all.size(); ++i) QFile::remove(pathOf(all[i]));
}

QList<JournalRun> JournalStore::runs() const {
    QList<JournalRun> result;
    const QStringList all = ids();
    for (auto id = all.crbegin(); id != all.crend(); ++id)
        if (std::optional<JournalRun> run = parsed(*id, false)) result.append(std::move(*run));
    return result;
}

std::optional<JournalRun> JournalStore::newestUndoable() const {
    const QStringList all = ids();
    for (auto id = all.crbegin(); id != all.crend(); ++id) {
        std::optional<JournalRun> run = parsed(*id, false);
        if (run && !run->undone && run->stepCount > 0) return run;
    }
    return std::nullopt;
}

std::optional<JournalRun> JournalStore::read(const QString& id) const {
    return parsed(id, true);
}

std::optional<JournalRun> JournalStore::parsed(const QString& id, bool withSteps) const {
    QFile file(pathOf(id));
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    std::optional<JournalRun> run = journalformat::parse(file.readAll(), withSteps);
    if (run) run->id = id;
    return run;
}

bool JournalStore::markUndone(const QString& id) {
    QFile file(pathOf(id));
    if (!file.open(QIODevice::ReadWrite)) return false;
    // A journal cut short by a crash ends in zero bytes; the mark goes where they begin.
    const qsizetype end = file.readAll().indexOf('\0');
    if (end >= 0 && !file.resize(end)) return false;
    return file.seek(file.size()) &&
           file.write(journalformat::undoneLine(QDateTime::currentDateTime())) > 0 && file.flush();
}
