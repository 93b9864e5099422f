#include "naming/BatchPlan.h"

#include "naming/NameComposition.h"
#include "naming/NameIndex.h"
#include "naming/SourceHash.h"
#include "naming/TargetRules.h"

#include <QHash>
#include <QLocale>
#include <QStringList>

#include <optional>
#include <span>
#include <utility>
#include <vector>

namespace {

bool longerThan(const QString& name, int maxBytes) {
    // A UTF-16 code unit takes at most three bytes in UTF-8: most names need no encoding.
    return name.size() * 3 > maxBytes && name.toUtf8().size() > maxBytes;
}

// What stands at a dummy's exact name, in a destination other than the source folder.
enum class AtTarget : quint8 { Free, Kept, Replaceable, SameBytes };

// What is found out about one row on the way to its verdict. A group is the rows whose
// targets are equal but for letter case; its first row holds what concerns it all. Kept
// small, as there is one per listed file.
struct RowState {
    qsizetype group = -1;         // the first row of the row's group
    qsizetype waitsOn = -1;       // rename: the row whose current name this one takes
    bool judged : 1 = false;      // a usable new name, judged against the others; else settled
    bool follows : 1 = false;     // an earlier row has the same name
    bool leads : 1 = false;       // the first of several rows with one name
    bool groupMixed : 1 = false;  // the group is spelt in several ways: each row has a case partner
    bool groupFormClash : 1 = false;
    // Where the destination keeps such names apart, a clash of letter case or form is only
    // worth a look: the row runs.
    bool caseClash : 1 = false;
    bool formClash : 1 = false;
    bool nameExists : 1 = false;  // the destination holds this very name
    bool taken : 1 = false;       // the name is taken and stays so
    bool dotted : 1 = false;      // the name begins with ".", seen while its text is at hand
    AtTarget atTarget = AtTarget::Free;

    bool blocked() const { return follows || taken; }
};

struct FirstRow {
    qsizetype row = -1;
};

class Planner {
public:
    Planner(std::span<const ListedFile> listing, NameMode mode, const StubContent& dummyContent,
            const DestinationState& destination, FileSystem& files, TargetLook look,
            std::stop_token stop)
        : m_listing(listing),
          m_dummyContent(dummyContent),
          m_destination(destination),
          m_files(files),
          m_rename(mode == NameMode::Rename),
          m_folds(destination.foldsNames),
          m_look(look),
          m_stop(std::move(stop)) {}

    BatchPlan plan(QStringList targets);

private:
    void takeTargets(QStringList targets);
    void matchTargets(const std::vector<FoldedKey>& keys);
    void groupTarget(qsizetype row, const FoldedKey& key);
    void groupFolded(qsizetype row, const FoldedKey& key);
    // Whether match finds the name itself, as the destination's file system compares names.
    bool sameName(const NameMatch& match) const {
        return match.exact || (m_folds && (match.caseOnly || match.form));
    }
    void findFormClashes();
    void judgeTargets();
    void lookAtTarget(qsizetype row);
    AtTarget lookAtDummyTarget(qsizetype row, const QString& target) const;
    qsizetype sourceRow(const QString& name);
    QString sourceKey(const QString& name) const;
    void resolveChains();
    void settleVerdicts();
    // Whether the first row of the name that row shares finds it taken, and so does not run.
    bool firstOfNameTaken(qsizetype row) const;
    void orderRows();

    // How m_groups names its items, which are rows.
    auto targetOfRow() const {
        return [this](qsizetype row) { return QStringView(m_plan.rows[std::size_t(row)].target); };
    }
    // The same where names fold: a row's normalised form where it has one.
    auto foldedTargetOfRow() const {
        return [this](qsizetype row) {
            const auto form = m_rowForms.constFind(row);
            return form == m_rowForms.cend() ? QStringView(m_plan.rows[std::size_t(row)].target)
                                             : QStringView(*form);
        };
    }

    std::span<const ListedFile> m_listing;
    const StubContent& m_dummyContent;
    const DestinationState& m_destination;
    FileSystem& m_files;
    const bool m_rename;
    const bool m_folds;  // the destination takes names equal but for case or form as one
    const TargetLook m_look;
    const std::stop_token m_stop;

    BatchPlan m_plan;
    std::vector<RowState> m_states;
    FoldedTable m_groups;  // the first row of every group
    // The first row of each spelling, kept only for the groups spelt in several ways.
    QHash<QString, FirstRow> m_firstOfSpelling;
    // The normalised form of every group that has one (see normalisedForm), by its first row.
    QHash<qsizetype, QString> m_forms;
    // Where names fold: the normalised form of every row that has one, by its row.
    QHash<qsizetype, QString> m_rowForms;
    // Rename: the row of every listed name, made when a target is first found taken.
    std::optional<QHash<QString, qsizetype>> m_sourceRows;
};

BatchPlan Planner::plan(QStringList targets) {
    m_plan.mode = m_rename ? NameMode::Rename : NameMode::Dummy;
    m_plan.sourceFolder = m_destination.sourceFolder;
    m_plan.destinationFolder = m_destination.folder;
    m_plan.destinationIsSource = m_destination.isSource;
    takeTargets(std::move(targets));
    if (!m_forms.isEmpty()) findFormClashes();
    judgeTargets();
    resolveChains();
    settleVerdicts();
    orderRows();
    for (const PlanRow& row : m_plan.rows) ++m_plan.counts[std::size_t(row.verdict)];
    return std::move(m_plan);
}

void Planner::takeTargets(QStringList targets) {
    const qsizetype count = qsizetype(m_listing.size());
    m_plan.rows.reserve(std::size_t(count));
    m_states.resize(std::size_t(count));
    std::vector<FoldedKey> keys(static_cast<std::size_t>(count));
    for (qsizetype i = 0; i < count; ++i) {
        const ListedFile& file = m_listing[std::size_t(i)];
        PlanRow& row = m_plan.rows.emplace_back();
        row.file = i;
        const auto settle = [&row](Verdict verdict, bool runs) {
            row.verdict = verdict;
            row.runs = runs;
        };
        if (!file.details) {
            settle(Verdict::Refused, false);
            continue;
        }
        if (i < targets.size()) row.target = std::move(targets[i]);
        if (!isSingleFileName(row.target)) {
            settle(Verdict::Refused, false);
            continue;
        }
        // Its own name is the file's already: nothing can clash with it. A name composed to
        // the file's own text adds nothing and keeps the file's bytes, UTF-8 or not.
        if (m_rename && (row.target == file.text || row.target == file.name)) {
            row.target = file.name;
            settle(Verdict::Unchanged, true);
            continue;
        }
        if (longerThan(row.target, m_destination.maxNameBytes)) {
            settle(Verdict::TooLong, false);
            continue;
        }
        RowState& state = m_states[std::size_t(i)];
        state.judged = true;
        state.dotted = row.target.front() == u'.';
        keys[std::size_t(i)] = foldedKey(row.target);
    }
    matchTargets(keys);
}

void Planner::matchTargets(const std::vector<FoldedKey>& keys) {
    const qsizetype count = qsizetype(keys.size());
    m_groups.reserve(count);
    const NameIndex& existing = m_destination.names;
    const NameIndex& taken = m_destination.taken;
    // The table outgrows the caches: each row's slot is fetched while earlier rows are grouped.
    constexpr qsizetype kFetchAhead = 8;
    for (qsizetype i = 0; i < count; ++i) {
        if (i + kFetchAhead < count) m_groups.prefetch(keys[std::size_t(i + kFetchAhead)]);
        RowState& state = m_states[std::size_t(i)];
        if (!state.judged) continue;
        const FoldedKey& key = keys[std::size_t(i)];
        groupTarget(i, key);
        if (state.follows) continue;
        const QString& target = m_plan.rows[std::size_t(i)].target;
        if (!taken.isEmpty() && sameName(taken.match(target, key, target))) {
            state.follows = true;
            continue;
        }
        if (existing.isEmpty()) continue;
        // A rename may change the case or the form of the file's own name.
        const NameMatch match =
            existing.match(target, key, m_rename ? m_listing[std::size_t(i)].name : target);
        // Where names fold, an entry that differs only in case or form is the target itself.
        state.nameExists = sameName(match);
        state.caseClash = !m_folds && match.caseOnly;
        state.formClash = !m_folds && match.form;
    }
}

void Planner::groupTarget(qsizetype row, const FoldedKey& key) {
    RowState& state = m_states[std::size_t(row)];
    const QString& target = m_plan.rows[std::size_t(row)].target;
    if (m_folds) {
        groupFolded(row, key);
        return;
    }
    const qsizetype first = m_groups.findOrAdd(target, key, row, targetOfRow());
    if (first < 0) {
        state.group = row;
        QString form = normalisedForm(target, key);
        if (!form.isNull()) m_forms.insert(row, std::move(form));
        return;
    }
    state.group = first;
    qsizetype firstOfSpelling = first;
    if (target != m_plan.rows[std::size_t(first)].target) {
        m_states[std::size_t(first)].groupMixed = true;
        qsizetype& spelt = m_firstOfSpelling[target].row;
        if (spelt < 0) {
            spelt = row;
            return;
        }
        firstOfSpelling = spelt;
    }
    state.follows = true;
    m_states[std::size_t(firstOfSpelling)].leads = true;
}

void Planner::groupFolded(qsizetype row, const FoldedKey& key) {
    RowState& state = m_states[std::size_t(row)];
    const QString& target = m_plan.rows[std::size_t(row)].target;
    // Every spelling of a name is that name: the rows that share it merge.
    QString form = normalisedForm(target, key);
    qsizetype first = -1;
    if (form.isNull()) {
        first = m_groups.findOrAdd(target, key, row, foldedTargetOfRow());
    } else {
        const FoldedKey formKey = foldedKey(form);
        const QString& text = *m_rowForms.insert(row, std::move(form));
        first = m_groups.findOrAdd(text, formKey, row, foldedTargetOfRow());
    }
    if (first < 0) {
        state.group = row;
        return;
    }
    state.group = first;
    state.follows = true;
    m_states[std::size_t(first)].leads = true;
}

void Planner::findFormClashes() {
    // Groups clash in form when they share their normalised text: two that normalising
    // changes, or one that it changes and one whose folded text is that already.
    QHash<QString, qsizetype> normalisedGroups;
    for (const QString& form : std::as_const(m_forms)) ++normalisedGroups[form];
    for (qsizetype i = 0; i < qsizetype(m_states.size()); ++i) {
        RowState& state = m_states[std::size_t(i)];
        if (!state.judged || state.group != i) continue;
        const auto form = m_forms.constFind(i);
        if (form == m_forms.cend()) {
            state.groupFormClash =
                normalisedGroups.contains(m_plan.rows[std::size_t(i)].target.toCaseFolded());
        } else {
            state.groupFormClash = normalisedGroups.value(*form) > 1 ||
                                   m_groups.find(*form, foldedKey(*form), targetOfRow()) >= 0;
        }
    }
}

void Planner::judgeTargets() {
    for (qsizetype i = 0; i < qsizetype(m_states.size()); ++i) {
        RowState& state = m_states[std::size_t(i)];
        if (!state.judged || state.follows) continue;
        const RowState& group = m_states[std::size_t(state.group)];
        state.caseClash = state.caseClash || group.groupMixed;
        state.formClash = !state.caseClash && (state.formClash || group.groupFormClash);
        if (state.nameExists) lookAtTarget(i);
    }
}

void Planner::lookAtTarget(qsizetype row) {
    RowState& state = m_states[std::size_t(row)];
    const QString& target = m_plan.rows[std::size_t(row)].target;
    if (m_rename) {
        state.waitsOn = sourceRow(target);
        state.taken = state.waitsOn < 0;
    } else if (m_destination.isSource) {
        // The run replaces nothing in the source folder.
        state.taken = true;
    } else if (m_look == TargetLook::LeaveToRun && !state.leads) {
        // The first of several rows with one name is judged all the same: whether its name is
        // taken decides for the whole group, as in a plan that is shown.
        state.atTarget = AtTarget::Replaceable;
    } else {
        state.atTarget = lookAtDummyTarget(row, target);
        state.taken = state.atTarget == AtTarget::Kept;
    }
}

AtTarget Planner::lookAtDummyTarget(qsizetype row, const QString& target) const {
    const FilePath path(m_destination.folder, target);
    // Looked at before anything opens it: opening a device or a pipe can have effects.
    const Entry entry = m_files.entry(path);
    switch (entry.kind) {
        case EntryKind::Missing:
            return AtTarget::Free;
        case EntryKind::Folder:
        case EntryKind::Link:
        case EntryKind::Special:
            return AtTarget::Kept;
        case EntryKind::RegularFile:
            break;
    }
    if (entry.length > kLargestReplaced) return AtTarget::Kept;
    const ListedFile& file = m_listing[m_plan.rows[std::size_t(row)].file];
    if (entry.length != m_dummyContent.sizeOf(file)) return AtTarget::Replaceable;
    FileError error = FileError::None;
    const std::optional<QByteArray> bytes = m_files.readFile(path, kLargestReplaced, &error);
    // Bytes that cannot be read cannot be kept for undo, so the run cannot replace them.
    if (!bytes) return AtTarget::Kept;
    QByteArray hash;
    if (m_dummyContent.needsHash()) {
        const std::optional<QByteArray> read = sourceHash(
            m_files, FilePath(m_destination.sourceFolder, file.name),
            [this](qint64) { return !m_stop.stop_requested(); }, nullptr);
        // A source that cannot be read leaves the row to the run, which says why.
        if (!read) return AtTarget::Replaceable;
        hash = *read;
    }
    return *bytes == m_dummyContent.bytesOf(file, hash) ? AtTarget::SameBytes
                                                        : AtTarget::Replaceable;
}

qsizetype Planner::sourceRow(const QString& name) {
    if (!m_sourceRows) {
        m_sourceRows.emplace();
        m_sourceRows->reserve(qsizetype(m_listing.size()));
        for (std::size_t i = 0; i < m_listing.size(); ++i)
            m_sourceRows->insert(sourceKey(m_listing[i].name), qsizetype(i));
    }
    return m_sourceRows->value(sourceKey(name), -1);
}

QString Planner::sourceKey(const QString& name) const {
    if (!m_folds) return name;
    const QString form = normalisedForm(name, foldedKey(name));
    return form.isNull() ? name.toCaseFolded() : form;
}

void Planner::resolveChains() {
    // Every row waits on one row at most, so the rows waiting on each other form paths that
    // end at a row that waits on none, or in a cycle.
    enum class Walk : quint8 { NotYet, OnPath, Done };
    std::vector<Walk> walk(m_states.size(), Walk::NotYet);
    std::vector<qsizetype> path;
    for (qsizetype i = 0; i < qsizetype(m_states.size()); ++i) {
        if (m_states[std::size_t(i)].waitsOn < 0 || walk[std::size_t(i)] != Walk::NotYet) continue;
        path.clear();
        qsizetype end = i;
        while (m_states[std::size_t(end)].waitsOn >= 0 && walk[std::size_t(end)] == Walk::NotYet) {
            walk[std::size_t(end)] = Walk::OnPath;
            path.push_back(end);
            end = m_states[std::size_t(end)].waitsOn;
        }
        // A cycle cannot be ordered, and a row that does not run keeps its name: either way
        // nobody on the path gets the name waited for.
        const RowState& last = m_states[std::size_t(end)];
        const bool freed = walk[std::size_t(end)] != Walk::OnPath && last.judged && !last.blocked();
        for (const qsizetype row : path) {
            m_states[std::size_t(row)].taken = !freed;
            walk[std::size_t(row)] = Walk::Done;
        }
    }
}

void Planner::settleVerdicts() {
    for (std::size_t i = 0; i < m_states.size(); ++i) {
        const RowState& state = m_states[i];
        if (!state.judged) continue;
        PlanRow& row = m_plan.rows[i];
        row.runs = !state.blocked();
        row.overwrites = row.runs && (state.atTarget == AtTarget::Replaceable ||
                                      state.atTarget == AtTarget::SameBytes);
        // The first of a group runs as if alone; the others merge into it, unless its name is
        // taken by something else, which then keeps them all out.
        if (state.follows)
            row.verdict = firstOfNameTaken(qsizetype(i)) ? Verdict::Exists : Verdict::Merges;
        else if (state.taken)
            row.verdict = Verdict::Exists;
        else if (state.waitsOn >= 0)
            row.verdict = Verdict::Chain;
        else if (state.atTarget == AtTarget::Replaceable)
            row.verdict = Verdict::Replaces;
        else if (state.atTarget == AtTarget::SameBytes)
            row.verdict = Verdict::Unchanged;
        else if (state.caseClash)
            row.verdict = Verdict::CaseClash;
        else if (state.formClash)
            row.verdict = Verdict::FormClash;
        else if (state.dotted && !m_listing[i].name.startsWith(u'.'))
            row.verdict = Verdict::Hidden;
        else if (!m_rename && m_dummyContent.hasUnknownField())
            row.verdict = Verdict::UnknownField;
        else
            row.verdict = Verdict::Ok;
    }
}

bool Planner::firstOfNameTaken(qsizetype row) const {
    const RowState& state = m_states[std::size_t(row)];
    // A group's first row that follows lost its name to a row of an earlier plan: a merge.
    if (state.group == row) return false;
    const QString& target = m_plan.rows[std::size_t(row)].target;
    qsizetype first = state.group;
    if (!m_folds && target != m_plan.rows[std::size_t(first)].target)
        first = m_firstOfSpelling.value(target).row;
    const RowState& firstState = m_states[std::size_t(first)];
    return firstState.taken && !firstState.follows;
}

void Planner::orderRows() {
    const std::size_t count = m_states.size();
    m_plan.order.reserve(count);
    std::vector<bool> placed(count, false);
    const auto waitsFor = [this](qsizetype row) {
        const RowState& state = m_states[std::size_t(row)];
        return state.waitsOn >= 0 && !state.taken;
    };
    std::vector<qsizetype> path;
    for (qsizetype i = 0; i < qsizetype(count); ++i) {
        // The rows a row waits on, transitively, go first; resolved waits hold no cycle.
        path.clear();
        qsizetype row = i;
        while (!placed[std::size_t(row)] && waitsFor(row)) {
            path.push_back(row);
            row = m_states[std::size_t(row)].waitsOn;
        }
        if (!placed[std::size_t(row)]) path.push_back(row);
        for (auto it = path.rbegin(); it != path.rend(); ++it) {
            placed[std::size_t(*it)] = true;
            m_plan.order.push_back(*it);
        }
    }
}

}  // namespace

namespace {

BatchPlan planListed(std::span<const ListedFile> listing, const NameOptions& options,
                     const StubContent& dummyContent, const DestinationState& destination,
                     FileSystem& files, TargetLook look, std::stop_token stop) {
    QStringList targets;
    targets.reserve(qsizetype(listing.size()));
    for (const ListedFile& file : listing)
        targets.append(file.details && !file.text.isNull()
                           ? ComposeName(options, file.text, file.dateLabel, file.sizeLabel)
                           : QString());
    return Planner(listing, options.Mode, dummyContent, destination, files, look, std::move(stop))
        .plan(std::move(targets));
}

// The sub-folders of a destination that a tree's plan looks into, each looked up once: a
// folder below one that is missing is missing too, as it is in a new catalogue.
class DestinationFolders {
public:
    DestinationFolders(const DestinationState& top, FileSystem& files)
        : m_top(top), m_files(files) {}

    DestinationState stateOf(const QString& folder) {
        if (folder.isEmpty()) return m_top;
        const QString path = m_top.folder + folder;
        // A rename's folders, as the source's listing saw them, are not read again.
        const auto seen = m_top.seenBelow.constFind(folder);
        const bool wasSeen = seen != m_top.seenBelow.cend();
        if (wasSeen || !isMissing(folder)) {
            if (std::optional<DestinationState> state =
                    destinationFrom(m_files, wasSeen ? *seen : m_files.lookAtFolder(path), path,
                                    m_top.sourceFolder + folder))
                return std::move(*state);
        }
        // Missing, the run makes it, empty and on the same file system as the top: a new
        // catalogue looks at nothing more.
        noteMissing(folder);
        DestinationState state;
        state.folder = path;
        state.sourceFolder = m_top.sourceFolder + folder;
        state.foldsNames = m_top.foldsNames;
        state.maxNameBytes = m_top.maxNameBytes;
        return state;
    }

private:
    bool isMissing(const QString& folder) const {
        return !m_missing.isEmpty() && folder.startsWith(m_missing);
    }

    // Keeps the outermost missing folder of folder's path, which the depth-first order of
    // the walk passes through before it leaves it.
    void noteMissing(const QString& folder) {
        if (isMissing(folder)) return;
        for (qsizetype end = folder.indexOf(kFolderSeparator); end >= 0;
             end = folder.indexOf(kFolderSeparator, end + 1)) {
            const QString outer = folder.first(end + 1);
            if (outer.size() == folder.size() || !m_files.folderIdentity(m_top.folder + outer)) {
                m_missing = outer;
                return;
            }
        }
    }

    const DestinationState& m_top;
    FileSystem& m_files;
    QString m_missing;
};

}  // namespace

BatchPlan planBatch(const QList<ListedFile>& listing, const NameOptions& options,
                    const StubContent& dummyContent, const DestinationState& destination,
                    FileSystem& files, TargetLook look, std::stop_token stop) {
    return planListed(listing, options, dummyContent, destination, files, look, std::move(stop));
}

BatchPlan planNames(const QList<ListedFile>& listing, QStringList targets, NameMode mode,
                    const StubContent& dummyContent, const DestinationState& destination,
                    FileSystem& files, TargetLook look, std::stop_token stop) {
    return Planner(listing, mode, dummyContent, destination, files, look, std::move(stop))
        .plan(std::move(targets));
}

BatchPlan planTree(const QList<ListedFile>& listing, const NameOptions& options,
                   const StubContent& dummyContent, const DestinationState& top, FileSystem& files,
                   TargetLook look, const QStringList& ranPaths, std::stop_token stop) {
    // The source folder's own files come first: a last one there means a listing of one folder.
    if ((listing.isEmpty() || listing.last().folder.isEmpty()) && ranPaths.isEmpty())
        return planBatch(listing, options, dummyContent, top, files, look, std::move(stop));
    BatchPlan whole;
    whole.mode = options.Mode;
    whole.sourceFolder = top.sourceFolder;
    whole.destinationFolder = top.folder;
    whole.destinationIsSource = top.isSource;
    whole.rows.reserve(size_t(listing.size()));
    whole.order.reserve(size_t(listing.size()));
    DestinationFolders destinations(top, files);
    for (qsizetype start = 0; start < listing.size();) {
        const QString& folder = listing[start].folder;
        qsizetype end = start;
        while (end < listing.size() && listing[end].folder == folder) ++end;
        DestinationState state = destinations.stateOf(folder);
        for (const QString& path : ranPaths)
            if (path.startsWith(folder) && path.indexOf(kFolderSeparator, folder.size()) < 0)
                state.taken.add(path.sliced(folder.size()));
        BatchPlan part = planListed(std::span(listing).subspan(size_t(start), size_t(end - start)),
                                    options, dummyContent, state, files, look, stop);
        const qsizetype offset = qsizetype(whole.rows.size());
        for (PlanRow& row : part.rows) {
            row.file += start;
            whole.rows.push_back(std::move(row));
        }
        for (const qsizetype row : part.order) whole.order.push_back(row + offset);
        for (std::size_t v = 0; v < kVerdictCount; ++v) whole.counts[v] += part.counts[v];
        start = end;
    }
    return whole;
}

QString planSummary(const BatchPlan& plan) {
    const QLocale locale(QLocale::Japanese, QLocale::Japan);
    QString text = locale.toString(qint64(plan.rows.size())) + QStringLiteral(" 件");
    QStringList parts;
    for (std::size_t v = 0; v < kVerdictCount; ++v) {
        if (plan.counts[v] == 0) continue;
        parts << verdictLabel(Verdict(v), plan.mode) + u' ' + locale.toString(plan.counts[v]);
    }
    if (!parts.isEmpty()) text += u'：' + parts.join(u'、');
    return text;
}
