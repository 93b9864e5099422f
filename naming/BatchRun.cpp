#include "naming/BatchRun.h"

#include "naming/BatchReport.h"
#include "naming/NameComposition.h"
#include "naming/TargetRules.h"
#include "platform/FileNameText.h"

#include <QScopeGuard>

#include <limits>

namespace {

constexpr qint64 kNamesAhead = 8;

const QString kNoLabel;

int progressNumber(qint64 value) {
    return int(qBound(qint64(std::numeric_limits<int>::min()), value,
                      qint64(std::numeric_limits<int>::max())));
}

// Why a row that the plan does not run is left alone.
BatchReport::Refusal plannedRefusal(Verdict verdict) {
    switch (verdict) {
        case Verdict::Merges:
            return BatchReport::Refusal::SameTarget;
        case Verdict::TooLong:
            return BatchReport::Refusal::NameTooLong;
        case Verdict::CaseClash:
            return BatchReport::Refusal::CaseClash;
        case Verdict::FormClash:
            return BatchReport::Refusal::FormClash;
        case Verdict::Refused:
            return BatchReport::Refusal::InvalidName;
        default:
            return BatchReport::Refusal::TargetTaken;
    }
}

MessageRequest checkMessage(const char16_t* text) {
    return {QString::fromUtf16(text), MessageButtons::Ok, MessageIcon::None, std::nullopt};
}

}  // namespace

BatchRun::BatchRun(BatchServices services)
    : m_services(std::move(services)), m_labels(m_services.dateFormats) {}

void BatchRun::requestStop() {
    if (m_running && m_stop == Stop::None) m_stop = Stop::Cancel;
}

void BatchRun::abandon() {
    if (m_running) m_stop = Stop::Abandon;
}

RunOutcome BatchRun::run() {
    if (m_running) return RunOutcome::NotStarted;
    m_running = true;
    m_stop = Stop::None;
    const auto finished = qScopeGuard([this] { m_running = false; });

    readWindow(NameMode::None);
    const QString folderText = m_values.sourceFolder;
    // An empty folder text lists nothing; the checks below stop the run before it matters.
    const FolderListing listing =
        folderText.isEmpty() ? FolderListing{} : m_services.files.listFiles(folderText);
    // The folders stay open for the run only, so that their drives can be unmounted after.
    const auto released = qScopeGuard([this] { m_services.files.releaseFolders(); });
    const QString sourceFolder = withFolderSeparator(folderText);
    m_iCount = 0;

    const NameMode mode = selectedMode(m_values);
    if (mode == NameMode::None) return RunOutcome::NotStarted;
    if (mode == NameMode::Dummy) {
        if (m_values.sourceFolder.isEmpty()) {
            m_services.messages.show(checkMessage(u"作成元フォルダを指定してください"));
            return RunOutcome::NotStarted;
        }
        if (m_values.destinationFolder.isEmpty()) {
            m_services.messages.show(checkMessage(u"保存先フォルダを指定してください"));
            return RunOutcome::NotStarted;
        }
    } else if (m_values.sourceFolder.isEmpty()) {
        m_services.messages.show(checkMessage(u"リネーム元フォルダを選択してください"));
        return RunOutcome::NotStarted;
    }
    if (listing.error != FileError::None) {
        const QString folderWord =
            mode == NameMode::Dummy ? QStringLiteral("作成元") : QStringLiteral("リネーム元");
        m_services.messages.show(
            {QStringLiteral("%1フォルダを開けません（%2）。\n%3")
                 .arg(folderWord, BatchReport::reason(listing.error), folderText),
             MessageButtons::Ok, MessageIcon::Warning, std::nullopt});
        return RunOutcome::NotStarted;
    }
    const QString destinationFolder =
        mode == NameMode::Dummy ? withFolderSeparator(m_values.destinationFolder) : sourceFolder;
    if (!beginJournal(mode, sourceFolder, destinationFolder)) return RunOutcome::NotStarted;
    const RunOutcome outcome = runMode(mode, sourceFolder, listing);
    m_journal->finish();
    m_journal.reset();
    return outcome;
}

RunOutcome BatchRun::runMode(NameMode mode, const QString& sourceFolder,
                             const FolderListing& listing) {
    m_destination = Destination{};
    std::unique_ptr<ProgressWindow> progress =
        m_services.progress.open(mode, [this] { requestStop(); });
    const qint64 count = listing.names.size();
    m_listedCount = count;
    progress->setMaximum(progressNumber(count - 1));
    progress->show();

    BatchReport report;
    const qint64 bound = count - 1;
    m_iCount = 0;
    m_options = nameOptions(m_values, mode);
    while (m_iCount <= bound) {
        // The window's values change only by its events, and reading them is not free.
        if (m_iCount % 2 == 0 && m_services.events.yield()) readWindow(mode);
        if (m_stop != Stop::None) break;
        const QString& entry = listing.names.at(m_iCount);
        // Read long before their turn, the names have left the caches by then: fetching one
        // a few files ahead hides the wait for it.
        if (m_iCount + kNamesAhead <= bound)
            __builtin_prefetch(listing.names.at(m_iCount + kNamesAhead).constData());
        FileError error = FileError::None;
        const std::optional<FileDetails> details =
            m_services.files.details(FilePath(sourceFolder, entry), &error);
        if (!details) {
            report.addFailed(entry, error);
        } else {
            // Only the labels that the options use are worth composing. Not copied: each is
            // one of many, and counting a reference to it costs more than using it.
            const QString& dateLabel =
                m_options.AddDate ? m_labels.date(details->lastModified) : kNoLabel;
            const QString& sizeLabel =
                m_options.AddSize ? m_labels.size(details->length) : kNoLabel;
            if (mode == NameMode::Dummy)
                makeDummy(sourceFolder, entry, dateLabel, sizeLabel, report);
            else
                renameInPlace(sourceFolder, entry, *details, dateLabel, sizeLabel, report);
        }
        if (m_stop == Stop::Unrecorded) break;
        progress->setValue(progressNumber(m_iCount));
        ++m_iCount;
    }
    m_destination = Destination{};
    return finish(mode, *progress, report);
}

RunOutcome BatchRun::runPlan(const BatchPlan& plan, const QList<ListedFile>& listing,
                             const QByteArray& dummyContent) {
    if (m_running) return RunOutcome::NotStarted;
    m_running = true;
    m_stop = Stop::None;
    const auto finished = qScopeGuard([this] { m_running = false; });
    m_iCount = 0;
    m_services.files.holdFolders();
    const auto released = qScopeGuard([this] { m_services.files.releaseFolders(); });
    if (!beginJournal(plan.mode, plan.sourceFolder, plan.destinationFolder))
        return RunOutcome::NotStarted;
    const RunOutcome outcome = runRows(plan, listing, dummyContent);
    m_journal->finish();
    m_journal.reset();
    return outcome;
}

RunOutcome BatchRun::runRows(const BatchPlan& plan, const QList<ListedFile>& listing,
                             const QByteArray& content) {
    m_destination = Destination{};
    m_destination.folder = plan.destinationFolder;
    std::unique_ptr<ProgressWindow> progress =
        m_services.progress.open(plan.mode, [this] { requestStop(); });
    const qint64 count = qint64(plan.order.size());
    progress->setMaximum(progressNumber(count - 1));
    progress->show();

    BatchReport report;
    for (m_iCount = 0; m_iCount < count; ++m_iCount) {
        if (m_iCount % 2 == 0) m_services.events.yield();
        if (m_stop != Stop::None) break;
        const PlanRow& row = plan.rows[size_t(plan.order[size_t(m_iCount)])];
        runRow(plan, row, listing[row.file], content, report);
        if (m_stop == Stop::Unrecorded) break;
        progress->setValue(progressNumber(m_iCount));
    }
    m_destination = Destination{};
    return finish(plan.mode, *progress, report);
}

void BatchRun::runRow(const BatchPlan& plan, const PlanRow& row, const ListedFile& file,
                      const QByteArray& content, BatchReport& report) {
    const QString& entry = file.name;
    if (!file.details) {
        report.addFailed(entry, file.error);
        return;
    }
    if (file.text.isNull()) {
        report.addSkipped(entry, BatchReport::Refusal::UnreadableName);
        return;
    }
    if (!row.runs) {
        report.addSkipped(entry, plannedRefusal(row.verdict));
        return;
    }
    // The file as it is now, against the file the plan was made from.
    FileError error = FileError::None;
    const std::optional<FileDetails> now =
        m_services.files.details(FilePath(plan.sourceFolder, entry), &error);
    if (!now) {
        report.addFailed(entry, error);
        return;
    }
    if (!now->regular) {
        report.addSkipped(entry, BatchReport::Refusal::SourceNotRegular);
        return;
    }
    if (now->length != file.details->length ||
        now->lastModified.date != file.details->lastModified.date ||
        now->lastModified.time != file.details->lastModified.time) {
        report.addSkipped(entry, BatchReport::Refusal::ChangedSincePlan);
        return;
    }
    if (plan.mode == NameMode::Rename) {
        if (row.verdict == Verdict::Unchanged)
            report.addDone();
        else
            renameTo(plan.sourceFolder, entry, row.target, report);
        return;
    }
    // The plan has settled which rows share a target, so no row asks the names' table.
    quint8 state = 0;
    switch (row.verdict) {
        case Verdict::Replaces:
            replaceWithDummy(row.target, state, content, entry, report);
            return;
        case Verdict::Unchanged: {
            // Shown as already there: the file must still hold the dummy's bytes.
            const std::optional<QByteArray> bytes = m_services.files.readFile(
                FilePath(m_destination.folder, row.target), content.size(), nullptr);
            if (bytes && *bytes == content)
                report.addDone();
            else
                report.addSkipped(entry, BatchReport::Refusal::ChangedSincePlan);
            return;
        }
        default:
            // Shown as free: made only while it is, never put over something new.
            createDummy(row.target, state, content, entry, report);
            return;
    }
}

bool BatchRun::beginJournal(NameMode mode, const QString& sourceFolder,
                            const QString& destinationFolder) {
    QString journalError;
    m_journal = m_services.journals.begin(mode, sourceFolder, destinationFolder, &journalError);
    if (m_journal) return true;
    m_services.messages.show(
        {QStringLiteral("実行の記録を書き込めないため、何も変更していません。\n%1")
             .arg(journalError),
         MessageButtons::Ok, MessageIcon::Warning, std::nullopt});
    return false;
}

RunOutcome BatchRun::finish(NameMode mode, ProgressWindow& progress, const BatchReport& report) {
    progress.close();
    if (m_stop == Stop::Abandon) return RunOutcome::Stopped;
    m_services.messages.show(report.closingMessage(mode));
    if (m_stop == Stop::Cancel) return RunOutcome::Stopped;
    return report.failed() == 0 && report.skipped() == 0 && m_stop == Stop::None
               ? RunOutcome::Complete
               : RunOutcome::Incomplete;
}

void BatchRun::makeDummy(const QString& sourceFolder, const QString& entry,
                         const QString& dateLabel, const QString& sizeLabel, BatchReport& report) {
    const QString& destinationText = m_values.destinationFolder;
    const std::optional<QString> composed = composeName(entry, dateLabel, sizeLabel, report);
    if (!composed) return;
    const QString& name = *composed;
    // The destination can be emptied during a yield; joining an empty folder would write
    // into the root of the file system.
    if (destinationText.isEmpty()) {
        report.addSkipped(entry, BatchReport::Refusal::NoDestination);
        return;
    }
    if (!isSingleFileName(name)) {
        report.addSkipped(entry, BatchReport::Refusal::InvalidName);
        return;
    }
    useDestination(destinationText, sourceFolder);
    // One look-up answers every question about the name; a key not yet known is neither. No
    // step below adds to the table, so the reference stays good.
    quint8& state = m_destination.names[m_destination.isSource ? name.toCaseFolded() : name];
    if (state & Destination::kProduced) {
        report.addSkipped(entry, BatchReport::Refusal::SameTarget);
        return;
    }
    const QByteArray& content = dummyContent(m_values.comment);
    if (!(state & Destination::kExisting)) {
        createDummy(name, state, content, entry, report);
        return;
    }
    // In the source folder nothing is replaced, listed or not, whatever its letter case.
    if (m_destination.isSource) {
        report.addSkipped(entry, BatchReport::Refusal::WouldReplaceSource);
        return;
    }
    replaceWithDummy(name, state, content, entry, report);
}

void BatchRun::createDummy(const QString& name, quint8& state, const QByteArray& content,
                           const QString& entry, BatchReport& report) {
    const QString& folder = m_destination.folder;
    if (!m_journal->willCreate(folder, name, content)) {
        stopUnrecorded(entry, report);
        return;
    }
    const FileError error = m_services.files.createFile(FilePath(folder, name), content);
    if (error == FileError::None) {
        state |= Destination::kProduced;
        report.addDone();
        return;
    }
    // A name taken after the folder was first looked at is left alone. Undo must not take
    // that file for the dummy, so the failure is recorded before the run goes on.
    if (!m_journal->didNotHappen(folder, name)) {
        stopUnrecorded(entry, report);
        return;
    }
    report.addFailed(entry, error);
}

void BatchRun::replaceWithDummy(const QString& name, quint8& state, const QByteArray& content,
                                const QString& entry, BatchReport& report) {
    const FilePath path(m_destination.folder, name);
    // Looked at before anything opens it: opening a device or a pipe can have effects.
    const Entry target = m_services.files.entry(path);
    switch (target.kind) {
        case EntryKind::Missing:
            // Gone since the folder was first looked at: the name is free again.
            createDummy(name, state, content, entry, report);
            return;
        case EntryKind::Folder:
            report.addSkipped(entry, BatchReport::Refusal::TargetIsFolder);
            return;
        case EntryKind::Link:
            report.addSkipped(entry, BatchReport::Refusal::TargetIsLink);
            return;
        case EntryKind::Special:
            report.addSkipped(entry, BatchReport::Refusal::TargetIsSpecial);
            return;
        case EntryKind::RegularFile:
            break;
    }
    if (target.length > kLargestReplaced) {
        report.addSkipped(entry, BatchReport::Refusal::TargetTooLarge);
        return;
    }
    FileError error = FileError::None;
    const std::optional<QByteArray> old = m_services.files.readFile(path, kLargestReplaced, &error);
    if (!old) {
        report.addFailed(entry, error);
        return;
    }
    // A catalogue made again costs a read, not a rewrite.
    if (*old == content) {
        state |= Destination::kProduced;
        report.addDone();
        return;
    }
    const QString temporary = m_journal->temporaryName();
    if (!m_journal->willReplace(m_destination.folder, name, temporary, target.modified, *old,
                                content) ||
        !m_journal->makeDurable()) {
        stopUnrecorded(entry, report);
        return;
    }
    error = m_services.files.replaceFile(path, temporary, content, {});
    if (error == FileError::None) {
        state |= Destination::kProduced;
        report.addDone();
        return;
    }
    m_journal->didNotHappen(m_destination.folder, name);
    report.addFailed(entry, error);
}

void BatchRun::renameInPlace(const QString& sourceFolder, const QString& entry,
                             const FileDetails& details, const QString& dateLabel,
                             const QString& sizeLabel, BatchReport& report) {
    // Something else may stand at the listed name by now: only files are renamed.
    if (!details.regular) {
        report.addSkipped(entry, BatchReport::Refusal::SourceNotRegular);
        return;
    }
    const std::optional<QString> composed = composeName(entry, dateLabel, sizeLabel, report);
    if (!composed) return;
    const QString& name = *composed;
    if (!isSingleFileName(name)) {
        report.addSkipped(entry, BatchReport::Refusal::InvalidName);
        return;
    }
    if (name == entry) {
        report.addDone();
        return;
    }
    renameTo(sourceFolder, entry, name, report);
}

void BatchRun::renameTo(const QString& folder, const QString& entry, const QString& name,
                        BatchReport& report) {
    if (!m_journal->willRename(folder, entry, name)) {
        stopUnrecorded(entry, report);
        return;
    }
    const FileError error =
        m_services.files.renameNoReplace(FilePath(folder, entry), FilePath(folder, name));
    if (error == FileError::None) {
        report.addDone();
        return;
    }
    m_journal->didNotHappen(folder, name);
    report.addFailed(entry, error);
}

std::optional<QString> BatchRun::composeName(const QString& entry, const QString& dateLabel,
                                             const QString& sizeLabel, BatchReport& report) {
    // Most names are their own text, and need no copy to be composed from.
    if (!filenametext::hasEscapes(entry))
        return ComposeName(m_options, entry, dateLabel, sizeLabel);
    const std::optional<QString> text = filenametext::readable(entry);
    if (!text) {
        report.addSkipped(entry, BatchReport::Refusal::UnreadableName);
        return std::nullopt;
    }
    return ComposeName(m_options, *text, dateLabel, sizeLabel);
}

void BatchRun::useDestination(const QString& destinationText, const QString& sourceFolder) {
    // The window gives the same text from one file to the next, and comparing it is cheap.
    if (!m_destination.folder.isEmpty() && destinationText == m_destination.text) return;
    const QString destinationFolder = withFolderSeparator(destinationText);
    if (destinationFolder == m_destination.folder) {
        m_destination.text = destinationText;
        return;
    }
    FileSystem& files = m_services.files;
    Destination destination;
    destination.text = destinationText;
    destination.folder = destinationFolder;
    const std::optional<FolderIdentity> identity = files.folderIdentity(destinationFolder);
    destination.isSource = identity && identity == files.folderIdentity(sourceFolder);
    const QStringList names = files.entryNames(destinationFolder);
    destination.names.reserve(names.size() + m_listedCount);
    for (const QString& name : names)
        destination.names[destination.isSource ? name.toCaseFolded() : name] |=
            Destination::kExisting;
    m_destination = std::move(destination);
}

void BatchRun::readWindow(NameMode mode) {
    m_values = m_services.window.values();
    m_options = nameOptions(m_values, mode);
}

void BatchRun::stopUnrecorded(const QString& entry, BatchReport& report) {
    m_stop = Stop::Unrecorded;
    report.stopUnrecorded(entry);
}

const QByteArray& BatchRun::dummyContent(const QString& comment) {
    if (m_content.isEmpty() || comment != m_commentOfContent) {
        m_content = DummyContent(comment);
        m_commentOfContent = comment;
    }
    return m_content;
}
