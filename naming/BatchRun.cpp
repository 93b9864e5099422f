/*
 * Carries out a batch of dummy creations or renames, writing each change to the journal before
 * making it. run gathers the source folder and plans from the window's values, while runPlan takes
 * a finished plan; both go through startRows, which opens the journal, to the loop in runRows.
 * Between rows that loop lets events in, and for run it plans the remaining rows again when the
 * values have changed. Replacements are only prepared by their row and wait in m_pending, so they
 * must be put in place before a new plan and before the end. m_stop is shared by the event
 * handlers, the journal failures and the loops, and tells them when and how to end.
 */
#include "naming/BatchRun.h"

#include "naming/BatchReport.h"
#include "naming/DestinationState.h"
#include "naming/MediaName.h"
#include "naming/NameComposition.h"
#include "naming/SourceHash.h"
#include "naming/SourceTree.h"
#include "naming/TargetRules.h"

#include <QScopeGuard>

#include <algorithm>
#include <limits>
#include <utility>
#include <vector>

namespace {

// Holds a 64-bit count within int: 3,000,000,000 becomes 2,147,483,647, while -1, the maximum of
// an empty batch, passes unchanged.
int progressNumber(qint64 value) {
    return int(qBound(qint64(std::numeric_limits<int>::min()), value,
                      qint64(std::numeric_limits<int>::max())));
}

// What keeps a dummy's name taken, in the plan's destination other than the source folder.
BatchReport::Refusal heldBy(const Entry& entry) {
    // A regular file of exactly kLargestReplaced bytes is not too large. It gets the general
    // reason at the end, as does a name that has become free since the plan looked.
    switch (entry.kind) {
        case EntryKind::Folder:
            return BatchReport::Refusal::TargetIsFolder;
        case EntryKind::Link:
            return BatchReport::Refusal::TargetIsLink;
        case EntryKind::Special:
            return BatchReport::Refusal::TargetIsSpecial;
        case EntryKind::RegularFile:
            if (entry.length > kLargestReplaced) return BatchReport::Refusal::TargetTooLarge;
            break;
        case EntryKind::Missing:
            break;
    }
    return BatchReport::Refusal::TargetTaken;
}

// Why a row that the plan does not run is left alone.
BatchReport::Refusal plannedRefusal(const BatchPlan& plan, const QString& destination,
                                    const PlanRow& row, FileSystem& files) {
    // The first three verdicts explain themselves. For the others the mode is tested before
    // destinationIsSource, so a rename never gets the words about the source folder, which are
    // meant for a dummy.
    switch (row.verdict) {
        case Verdict::Merges:
            return BatchReport::Refusal::SameTarget;
        case Verdict::TooLong:
            return BatchReport::Refusal::NameTooLong;
        case Verdict::Refused:
            return BatchReport::Refusal::InvalidName;
        default:
            break;
    }
    if (plan.mode == NameMode::Rename) return BatchReport::Refusal::TargetTaken;
    if (plan.destinationIsSource) return BatchReport::Refusal::WouldReplaceSource;
    // Looked at again only to word the reason: few rows are taken.
    return heldBy(files.entry(FilePath(destination, row.target)));
}

MessageRequest checkMessage(const char16_t* text) {
    return {QString::fromUtf16(text), MessageButtons::Ok, MessageIcon::None, std::nullopt};
}

}  // namespace

BatchRun::BatchRun(BatchServices services) : m_services(std::move(services)) {}

// A cancel counts only while a run is on and nothing else has stopped it, so it cannot weaken an
// Abandon or hide that the journal failed.
void BatchRun::requestStop() {
    if (m_running && m_stop == Stop::None) m_stop = Stop::Cancel;
}

// Unlike a cancel, this overrides a stop already set. finish then closes the progress window and
// returns without showing the report.
void BatchRun::abandon() {
    if (m_running) m_stop = Stop::Abandon;
}

// Collects what a plan depends on, so that comparing two results tells whether a new plan is
// needed. For a rename the destination is the source folder and the comment fields keep their
// defaults; editing the destination or the comment during a rename therefore changes nothing here.
BatchRun::PlanInputs BatchRun::inputsOf(const FormValues& values, NameMode mode,
                                        const QString& sourceFolder) {
    PlanInputs inputs;
    inputs.options = nameOptions(values, mode);
    if (mode == NameMode::Rename) {
        inputs.destinationText = sourceFolder;
    } else {
        inputs.destinationText = values.destinationFolder;
        inputs.comment = values.comment;
        inputs.commentFields = values.options.commentFields;
    }
    return inputs;
}

RunOutcome BatchRun::run(const BatchWindow& window) {
    // Events handled during a run can lead back here. The second call must leave before the guard
    // below exists, or its return would clear m_running under the run still going on.
    if (m_running) return RunOutcome::NotStarted;
    m_running = true;
    m_stop = Stop::None;
    const auto finished = qScopeGuard([this] { m_running = false; });
    m_iCount = 0;

    const FormValues values = window.values();
    const NameMode mode = selectedMode(values);
    if (mode == NameMode::None) return RunOutcome::NotStarted;
    if (mode == NameMode::Dummy) {
        if (values.sourceFolder.isEmpty()) {
            m_services.messages.show(checkMessage(u"作成元フォルダを指定してください"));
            return RunOutcome::NotStarted;
        }
        if (values.destinationFolder.isEmpty()) {
            m_services.messages.show(checkMessage(u"保存先フォルダを指定してください"));
            return RunOutcome::NotStarted;
        }
    } else if (values.sourceFolder.isEmpty()) {
        m_services.messages.show(checkMessage(u"リネーム元フォルダを選択してください"));
        return RunOutcome::NotStarted;
    }
    FileError error = FileError::None;
    QList<UnreadFolder> unread;
    SeenFolders seen;
    const QList<ListedFile> listing = gatherSource(m_services.files, values, mode,
                                                   m_services.dateFormats, &error, &unread, &seen);
    // This error ends the run before the journal is begun. Folders listed in unread do not: the
    // run goes on without them and runRows reports each as a failure.
    if (error != FileError::None) {
        const QString folderWord =
            mode == NameMode::Dummy ? QStringLiteral("作成元") : QStringLiteral("リネーム元");
        m_services.messages.show({QStringLiteral("%1フォルダを開けません（%2）。\n%3")
                                      .arg(folderWord, BatchReport::reason(error, otherText(error)),
                                           values.sourceFolder),
                                  MessageButtons::Ok, MessageIcon::Warning, std::nullopt});
        return RunOutcome::NotStarted;
    }
    // The label is read once, at the start: the source folder stays the run's to the end.
    const std::optional<QString> label = mediaLabel(values, m_services.files);
    // The mode, the source folder and the label stay fixed for the run. The inputs are what
    // runRows compares with the window and replaces when they differ.
    Followed followed{window,
                      mode,
                      values.sourceFolder,
                      label,
                      inputsOf(withMediaName(values, label), mode, values.sourceFolder),
                      {}};
    // Plans made again later read the destination anew, as the rows run have left it.
    Batch batch = planned(listing, followed, std::move(seen));
    // Set on the first batch only. A later plan replaces the whole batch, but by then runRows has
    // already reported these folders.
    batch.unread = std::move(unread);
    return startRows(batch, &followed);
}

// The given plan is followed to the end: without a Followed, runRows does not look at the window's
// values. shownBeforehand makes a source that differs from the listing read as changed since the
// plan and not as changed during the run.
RunOutcome BatchRun::runPlan(const BatchPlan& plan, const QList<ListedFile>& listing,
                             const StubContent& dummyContent) {
    if (m_running) return RunOutcome::NotStarted;
    m_running = true;
    m_stop = Stop::None;
    const auto finished = qScopeGuard([this] { m_running = false; });
    m_iCount = 0;
    Batch batch;
    batch.plan = plan;
    batch.listing = listing;
    batch.content = dummyContent;
    batch.shownBeforehand = true;
    return startRows(batch, nullptr);
}

RunOutcome BatchRun::startRows(Batch& batch, Followed* followed) {
    m_services.files.holdFolders();
    // The folders stay open for the run only, so that their drives can be unmounted after.
    const auto released = qScopeGuard([this] { m_services.files.releaseFolders(); });
    const QString destination =
        batch.plan.mode == NameMode::Dummy ? batch.plan.destinationFolder : batch.plan.sourceFolder;
    // The functions that change files use m_journal without testing it, so no row may run before
    // this has succeeded. On failure the guard above still releases the folders.
    if (!beginJournal(batch.plan.mode, batch.plan.sourceFolder, destination))
        return RunOutcome::NotStarted;
    const RunOutcome outcome = runRows(batch, followed);
    m_journal->finish();
    m_journal.reset();
    return outcome;
}

RunOutcome BatchRun::runRows(Batch& batch, Followed* followed) {
    const NameMode mode = batch.plan.mode;
    // The callback can fire inside any yield. It only sets m_stop, and the row loop or the reading
    // of a source ends when it next looks there.
    std::unique_ptr<ProgressWindow> progress =
        m_services.progress.open(mode, [this] { requestStop(); });
    const qint64 count = qint64(batch.plan.order.size());
    // The bar is set to the zero-based row number: five rows give a maximum of 4, which the last
    // row reaches.
    progress->setMaximum(progressNumber(count - 1));
    m_progress = progress.get();
    // Declared after the window's owner, so it runs first on leaving: m_progress is null before
    // the window is destroyed.
    const auto forgotten = qScopeGuard([this] { m_progress = nullptr; });
    m_bytesRead = 0;
    m_bytesToRead = 0;
    m_eventsCame = false;
    // Only when the stub holds a hash are the sources read, so only then is there a total in
    // bytes. Rows that will be skipped, or whose file could not be looked at, add nothing to it.
    if (batch.content.needsHash()) {
        for (const PlanRow& row : batch.plan.rows) {
            const ListedFile& file = batch.listing[row.file];
            if (row.runs && file.details) m_bytesToRead += file.details->length;
        }
        progress->setBytes(0, m_bytesToRead);
    }
    progress->show();

    BatchReport report;
    for (const UnreadFolder& folder : batch.unread) report.addFailed(folder.folder, folder.error);
    // The row's place in the plan's order; a plan made again starts its order afresh.
    qsizetype position = 0;
    // m_iCount goes on across plans and drives the progress, while position starts again at 0 with
    // each new plan. The total taken at the start still fits, because a new plan covers just the
    // rows that are left.
    for (m_iCount = 0; m_iCount < count; ++m_iCount, ++position) {
        // The window's values change only by its events, and reading them is not free.
        if (m_iCount % 2 == 0 &&
            (m_services.events.yield() || std::exchange(m_eventsCame, false)) &&
            followed != nullptr && m_stop == Stop::None) {
            PlanInputs now =
                inputsOf(withMediaName(followed->window.values(), followed->mediaLabel), mode,
                         followed->sourceFolder);
            if (now != followed->inputs) {
                followed->inputs = std::move(now);
                // The new plan looks at the destination as the rows run so far left it.
                putReplacementsInPlace(report);
                planRest(batch, position, *followed);
                position = 0;
            }
        }
        // Tested after the yield and before the row, so that a stop asked for just now leaves the
        // next file untouched.
        if (m_stop != Stop::None) break;
        runRow(batch, batch.plan.rows[size_t(batch.plan.order[size_t(position)])], report);
        if (m_stop == Stop::Unrecorded) break;
        progress->setValue(progressNumber(m_iCount));
    }
    // Needed after a stop as well: the waiting replacements are journaled and their temporary
    // files written, but the files at their names are still the old ones.
    putReplacementsInPlace(report);
    return finish(mode, *progress, report);
}

// Plans again the rows from position on. With the order 1, 0, 2, 3 and position 1, the target of
// row 1 is remembered as taken and the files of rows 0, 2 and 3 form the new listing, where their
// indices become 0, 1 and 2.
void BatchRun::planRest(Batch& batch, qsizetype position, Followed& followed) {
    const BatchPlan& plan = batch.plan;
    // A name that a row run so far took stays its own, even where the file is gone by now.
    for (qsizetype k = 0; k < position; ++k) {
        const PlanRow& row = plan.rows[size_t(plan.order[size_t(k)])];
        if (row.runs) followed.ranTargets.append(batch.listing[row.file].folder + row.target);
    }
    std::vector<qsizetype> rest;
    rest.reserve(plan.order.size() - size_t(position));
    for (size_t k = size_t(position); k < plan.order.size(); ++k)
        rest.push_back(plan.rows[size_t(plan.order[k])].file);
    // Planned in listing order, as the first plan was.
    std::sort(rest.begin(), rest.end());
    QList<ListedFile> listing;
    listing.reserve(qsizetype(rest.size()));
    for (const qsizetype file : rest) listing.append(batch.listing[file]);
    // Must come last: plan refers into batch, and the old listing and order are gone after this
    // assignment.
    batch = planned(listing, followed);
}

// Builds content, destination state and plan from one set of inputs, so that the three agree. The
// result has its own listing, and the row indices of its plan count in that listing, not in the
// one of an earlier batch.
BatchRun::Batch BatchRun::planned(const QList<ListedFile>& listing, const Followed& followed,
                                  SeenFolders seen) const {
    Batch batch;
    batch.listing = listing;
    const PlanInputs& inputs = followed.inputs;
    if (followed.mode == NameMode::Dummy)
        batch.content = stubContent(inputs.comment, inputs.options.MediaText, inputs.commentFields);
    FileSystem& files = m_services.files;
    if (inputs.destinationText.isEmpty()) {
        // Emptied during the run: joining an empty folder would write into the root of the
        // file system, so every row left is skipped.
        batch.noDestination = true;
        DestinationState nowhere;
        nowhere.sourceFolder = withFolderSeparator(followed.sourceFolder);
        batch.plan = planNames(listing, {}, followed.mode, batch.content, nowhere, files);
        return batch;
    }
    const DestinationState destination =
        readDestination(files, inputs.destinationText, followed.sourceFolder, std::move(seen));
    // Nobody sees this plan: what stands at a name already held is looked at once, by the row.
    batch.plan = planTree(listing, inputs.options, batch.content, destination, files,
                          TargetLook::LeaveToRun, followed.ranTargets);
    return batch;
}

// Checks the row, then the source as it is now, and only then changes anything. A row leaves
// without a report in two cases: its source was being read when the run was stopped, or its
// replacement waits in m_pending and is reported by putReplacementsInPlace.
void BatchRun::runRow(const Batch& batch, const PlanRow& row, BatchReport& report) {
    const BatchPlan& plan = batch.plan;
    const ListedFile& file = batch.listing[row.file];
    const QString& entry = file.name;
    const ShownName shown{file};
    // The error comes from the listing. No system text goes with it, since the last one kept by
    // the file system may belong to a later call.
    if (!file.details) {
        report.addFailed(shown.text(), file.error);
        return;
    }
    if (file.text.isNull()) {
        report.addSkipped(shown.text(), BatchReport::Refusal::UnreadableName);
        return;
    }
    if (batch.noDestination) {
        report.addSkipped(shown.text(), BatchReport::Refusal::NoDestination);
        return;
    }
    // A reference into the cache of foldersOf: it holds for this row, until the next call with
    // another folder.
    const RowFolders& folders = foldersOf(plan, file.folder);
    const QString& destination = folders.destination;
    if (!row.runs) {
        report.addSkipped(shown.text(), plannedRefusal(plan, destination, row, m_services.files));
        return;
    }
    const QString& source = folders.source;
    // The file as it is now, against the file the plan was made from.
    FileError error = FileError::None;
    const std::optional<FileDetails> now =
        m_services.files.details(FilePath(source, entry), &error);
    if (!now) {
        report.addFailed(shown.text(), error, otherText(error));
        return;
    }
    if (!now->regular) {
        report.addSkipped(shown.text(), BatchReport::Refusal::SourceNotRegular);
        return;
    }
    const BatchReport::Refusal changed = batch.shownBeforehand
                                             ? BatchReport::Refusal::ChangedSincePlan
                                             : BatchReport::Refusal::ChangedDuringRun;
    // A difference in any one of the three is enough: a file of the same length saved again at
    // another time is skipped, so a row does not act on contents that the plan did not see.
    if (now->length != file.details->length ||
        now->lastModified.date != file.details->lastModified.date ||
        now->lastModified.time != file.details->lastModified.time) {
        report.addSkipped(shown.text(), changed);
        return;
    }
    if (plan.mode == NameMode::Rename) {
        // The file has its new name already, so it counts as done and nothing goes into the
        // journal that an undo would have to take back.
        if (row.verdict == Verdict::Unchanged)
            report.addDone();
        else
            renameTo(source, entry, row.target, shown, report);
        return;
    }
    // Made before any folder or file, so a source that cannot be read leaves nothing behind at the
    // destination.
    const std::optional<QByteArray> content = stubBytes(batch, source, file, shown, report);
    if (!content) return;
    switch (row.verdict) {
        case Verdict::Unchanged: {
            // Shown as already there: the file must still hold the dummy's bytes.
            const std::optional<QByteArray> bytes = m_services.files.readFile(
                FilePath(destination, row.target), content->size(), nullptr);
            if (bytes && *bytes == *content)
                report.addDone();
            else
                report.addSkipped(shown.text(), changed);
            return;
        }
        default:
            // Folders are made only here, right before a dummy is written. An empty folder means
            // the file lies at the top, where there is no level to make.
            if (!file.folder.isEmpty() &&
                !makeFolders(plan.destinationFolder, file.folder, shown, report))
                return;
            if (row.overwrites)
                replaceWithDummy(destination, row.target, *content, shown, report);
            else
                // Shown as free: made only while it is, never put over something new.
                createDummy(destination, row.target, *content, shown, report);
            return;
    }
}

// An empty result has two meanings. If the source could not be read, the failure is reported here;
// if the run was stopped, nothing is, and the file is counted neither as failed nor as skipped.
std::optional<QByteArray> BatchRun::stubBytes(const Batch& batch, const QString& source,
                                              const ListedFile& file, const ShownName& shown,
                                              BatchReport& report) {
    if (!batch.content.needsHash()) return batch.content.bytesOf(file);
    // Each piece read is counted and followed by a yield, so that 中止 is heard inside a
    // large file.
    const auto read = [this](qint64 bytes) {
        m_bytesRead += bytes;
        if (m_progress != nullptr) m_progress->setBytes(m_bytesRead, m_bytesToRead);
        // The new values are not acted on here, in the middle of a row that still uses the present
        // batch. The flag leaves that to the loop in runRows.
        if (m_services.events.yield()) m_eventsCame = true;
        // False ends the reading at this piece, and sourceHash then gives no hash.
        return m_stop == Stop::None;
    };
    FileError error = FileError::None;
    const std::optional<QByteArray> hash =
        sourceHash(m_services.files, FilePath(source, file.name), read, &error);
    if (hash) return batch.content.bytesOf(file, *hash);
    if (m_stop == Stop::None) report.addFailed(shown.text(), error, otherText(error));
    return std::nullopt;
}

bool BatchRun::makeFolders(const QString& root, const QString& relative, const ShownName& shown,
                           BatchReport& report) {
    // Remembers the last path completed, so that further files of the same folder cost two
    // comparisons instead of a look at every level.
    if (relative == m_madeFolder && root == m_madeRoot) return true;
    FileSystem& files = m_services.files;
    // Level by level from the top, each journaled before it is made, so that undo takes back
    // what the run made and nothing else.
    for (qsizetype end = relative.indexOf(kFolderSeparator); end >= 0;
         end = relative.indexOf(kFolderSeparator, end + 1)) {
        // With "a/b/", the first round has end 1 and start 0: name "a" in the root. The second has
        // end 3 and start 2: name "b" in root + "a/".
        const qsizetype start = relative.lastIndexOf(kFolderSeparator, end - 1) + 1;
        const QString parent = root + relative.first(start);
        const QString name = relative.sliced(start, end - start);
        const EntryKind kind = files.entry(FilePath(parent, name)).kind;
        if (kind == EntryKind::Folder) continue;
        // Whatever else holds the name, a link included, fails the row; it is not followed or
        // replaced. Levels made before this one stay, and the journal knows them.
        if (kind != EntryKind::Missing) {
            report.addFailed(shown.text(), FileError::NotAFolder);
            return false;
        }
        if (!m_journal->willMakeFolder(parent, name)) {
            stopUnrecorded(shown.text(), report);
            return false;
        }
        if (const FileError error = files.makeFolder(FilePath(parent, name));
            error != FileError::None) {
            // Fetched before the journal is written to, because that may itself touch the file
            // system and change the last error text. The other failure paths keep the same order.
            const QString why = otherText(error);
            m_journal->didNotHappen(parent, name);
            report.addFailed(shown.text(), error, why);
            return false;
        }
    }
    m_madeRoot = root;
    m_madeFolder = relative;
    return true;
}

// Without a journal there could be no undo, so a failure here is shown at once and the run ends
// with every file as it was.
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

// The progress window goes before the message comes up. A cancelled run still shows what it did,
// and an abandoned one does not. Failures and skips make the outcome Incomplete even when the loop
// reached the last row.
RunOutcome BatchRun::finish(NameMode mode, ProgressWindow& progress, const BatchReport& report) {
    progress.close();
    if (m_stop == Stop::Abandon) return RunOutcome::Stopped;
    m_services.messages.show(report.closingMessage(mode));
    if (m_stop == Stop::Cancel) return RunOutcome::Stopped;
    return report.failed() == 0 && report.skipped() == 0 && m_stop == Stop::None
               ? RunOutcome::Complete
               : RunOutcome::Incomplete;
}

// Writes the intention, creates the file, and takes the intention back if that failed. If the
// process ends in between, the journal names a file that may not exist, but never misses one that
// does.
void BatchRun::createDummy(const QString& folder, const QString& name, const QByteArray& content,
                           const ShownName& shown, BatchReport& report) {
    if (!m_journal->willCreate(folder, name, content)) {
        stopUnrecorded(shown.text(), report);
        return;
    }
    const FileError error = m_services.files.createFile(FilePath(folder, name), content);
    if (error == FileError::None) {
        report.addDone();
        return;
    }
    const QString why = otherText(error);
    // A name taken after the plan looked is left alone. Undo must not take that file for the
    // dummy, so the failure is recorded before the run goes on.
    if (!m_journal->didNotHappen(folder, name)) {
        stopUnrecorded(shown.text(), report);
        return;
    }
    report.addFailed(shown.text(), error, why);
}

// Prepares a replacement without touching the file at the name: it reads the old bytes, journals
// them together with the new ones, writes the dummy under a temporary name and queues it.
// putReplacementsInPlace does the exchange later.
void BatchRun::replaceWithDummy(const QString& folder, const QString& name,
                                const QByteArray& content, const ShownName& shown,
                                BatchReport& report) {
    const FilePath path(folder, name);
    // Looked at before anything opens it: opening a device or a pipe can have effects.
    const Entry target = m_services.files.entry(path);
    switch (target.kind) {
        case EntryKind::Missing:
            // Gone since the plan looked: the name is free again.
            createDummy(folder, name, content, shown, report);
            return;
        case EntryKind::Folder:
            report.addSkipped(shown.text(), BatchReport::Refusal::TargetIsFolder);
            return;
        case EntryKind::Link:
            report.addSkipped(shown.text(), BatchReport::Refusal::TargetIsLink);
            return;
        case EntryKind::Special:
            report.addSkipped(shown.text(), BatchReport::Refusal::TargetIsSpecial);
            return;
        case EntryKind::RegularFile:
            break;
    }
    if (target.length > kLargestReplaced) {
        report.addSkipped(shown.text(), BatchReport::Refusal::TargetTooLarge);
        return;
    }
    FileError error = FileError::None;
    // The limit is given again although the length was just tested, since the file can grow
    // between the look and the read.
    const std::optional<QByteArray> old = m_services.files.readFile(path, kLargestReplaced, &error);
    if (!old) {
        report.addFailed(shown.text(), error, otherText(error));
        return;
    }
    // A catalogue made again costs a read, not a rewrite.
    if (*old == content) {
        report.addDone();
        return;
    }
    // One name serves the journal entry, the writing and the later exchange. It is chosen first so
    // that the entry can hold it before such a file exists.
    const QString temporary = m_journal->temporaryName();
    if (!m_journal->willReplace(folder, name, temporary, target.modified, *old, content)) {
        stopUnrecorded(shown.text(), report);
        return;
    }
    error = m_services.files.writeReplacement(path, temporary, content);
    if (error != FileError::None) {
        const QString why = otherText(error);
        m_journal->didNotHappen(folder, name);
        report.addFailed(shown.text(), error, why);
        return;
    }
    // Put in place in groups, after one sync of the journal for the whole group.
    m_pending.push_back({folder, name, temporary, target, shown.text()});
    m_pendingBytes += old->size();
    // Whichever limit is reached first empties the queue. Only the old bytes are added up, not
    // those of the dummies.
    if (m_pending.size() >= kPendingReplacements || m_pendingBytes >= kPendingBytes)
        putReplacementsInPlace(report);
}

// Makes the journal durable once, then exchanges the waiting files one by one. It does nothing on
// an empty queue, so callers need not test for one.
void BatchRun::putReplacementsInPlace(BatchReport& report) {
    if (m_pending.empty()) return;
    FileSystem& files = m_services.files;
    // Must come before the first exchange: from then on the journal holds the only copy of the old
    // bytes that the run has kept.
    const bool durable = m_journal->makeDurable();
    for (const PendingReplacement& pending : m_pending) {
        const FilePath path(pending.folder, pending.name);
        if (!durable) {
            // The user's old bytes might not survive a power loss: nothing is replaced.
            files.removeFile(FilePath(pending.folder, pending.temporary));
            m_journal->didNotHappen(pending.folder, pending.name);
            continue;
        }
        // AlreadyExists is treated as a file that is no longer the one seen before, and so as a
        // skip; other errors are failures. A file counts as replaced only from here on, even if
        // the progress bar passed its row earlier.
        const FileError error = files.commitReplacement(path, pending.temporary, pending.before);
        if (error == FileError::None) {
            report.addReplaced(pending.entry);
            continue;
        }
        const QString why = otherText(error);
        m_journal->didNotHappen(pending.folder, pending.name);
        if (error == FileError::AlreadyExists)
            report.addSkipped(pending.entry, BatchReport::Refusal::ChangedSincePlan);
        else
            report.addFailed(pending.entry, error, why);
    }
    // One report stands for the whole group, under the name of its first file, and ends the run.
    // It has to come before clear, which would take that name away.
    if (!durable) stopUnrecorded(m_pending.front().entry, report);
    m_pending.clear();
    m_pendingBytes = 0;
}

// Renames within one folder. A name that has been taken since the plan is not overwritten: the
// rename fails, its journal entry is withdrawn and the row is reported as failed.
void BatchRun::renameTo(const QString& folder, const QString& entry, const QString& name,
                        const ShownName& shown, BatchReport& report) {
    if (!m_journal->willRename(folder, entry, name)) {
        stopUnrecorded(shown.text(), report);
        return;
    }
    const FileError error =
        m_services.files.renameNoReplace(FilePath(folder, entry), FilePath(folder, name));
    if (error == FileError::None) {
        report.addDone();
        return;
    }
    const QString why = otherText(error);
    m_journal->didNotHappen(folder, name);
    report.addFailed(shown.text(), error, why);
}

// The path relative to the source folder, put together only when a report asks for it: folder "a/"
// and name "x.txt" give "a/x.txt".
QString BatchRun::ShownName::text() const {
    return file.folder.isEmpty() ? file.name : file.folder + file.name;
}

// Keeps the joined paths of the last folder, so that neighbouring rows do not build them again.
// The two top folders are compared as well, because a plan made during the run can have another
// destination for the same sub-folder.
const BatchRun::RowFolders& BatchRun::foldersOf(const BatchPlan& plan, const QString& folder) {
    RowFolders& cached = m_rowFolders;
    if (folder != cached.folder || plan.sourceFolder != cached.sourceTop ||
        plan.destinationFolder != cached.destinationTop) {
        cached.folder = folder;
        cached.sourceTop = plan.sourceFolder;
        cached.destinationTop = plan.destinationFolder;
        cached.source = plan.sourceFolder + folder;
        cached.destination = plan.destinationFolder + folder;
    }
    return cached;
}

// Ask right after the call that failed, before another use of the file system can replace the
// text. For errors other than Other it is empty, as those have words of their own.
QString BatchRun::otherText(FileError error) const {
    return error == FileError::Other ? m_services.files.lastOtherErrorText() : QString();
}

// Sets the stop and the report together, so the loop ends and the closing message explains why.
// Callers still have to return themselves before they change a file.
void BatchRun::stopUnrecorded(const QString& entry, BatchReport& report) {
    m_stop = Stop::Unrecorded;
    report.stopUnrecorded(entry);
}
