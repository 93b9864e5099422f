/*
 * Wraps a run's journal so that its steps are passed on unchanged and also printed once they count
 * as taken. The constructor maps each target to its source from the plan; the journals that
 * begin() makes read that map by reference, so the VerboseJournals must outlive them. A journal
 * holds at most one unprinted step: the next announcement, finish() or destruction prints it, and
 * didNotHappen() drops it. Lines therefore come out in the order of the announcements.
 */
#include "cli/VerboseJournals.h"

#include "cli/StandardStreams.h"
#include "cli/TerminalText.h"

#include <optional>

namespace {

class VerboseJournal : public RunJournal {
public:
    VerboseJournal(std::unique_ptr<RunJournal> journal, const QString& topFolder,
                   const QHash<QString, QString>& sourceOfTarget)
        : m_journal(std::move(journal)),
          m_topFolder(withFolderSeparator(topFolder)),
          m_sourceOfTarget(sourceOfTarget) {}
    // Prints the last step of a run that ends without finish(); after finish() nothing is left to
    // print.
    ~VerboseJournal() override { writeTaken(); }

    bool willCreate(const QString& folder, const QString& name,
                    const QByteArray& content) override {
        // As an argument, the inner call runs before announce() does, so this step's record is
        // attempted before the previous step's line is printed.
        return announce(m_journal->willCreate(folder, name, content), folder,
                        m_sourceOfTarget.value(folder + name), below(folder) + name, "created");
    }
    bool willReplace(const QString& folder, const QString& name, const QString& temporaryName,
                     std::optional<qint64> oldModified, const QByteArray& oldContent,
                     const QByteArray& content) override {
        return announce(
            m_journal->willReplace(folder, name, temporaryName, oldModified, oldContent, content),
            folder, m_sourceOfTarget.value(folder + name), below(folder) + name, "replaced");
    }
    bool didNotHappen(const QString& folder, const QString& name) override {
        // Folder and target must both match, so that withdrawing something else leaves the waiting
        // step to be printed.
        if (m_step && m_step->folder == folder && m_step->target == below(folder) + name)
            m_step.reset();
        return m_journal->didNotHappen(folder, name);
    }
    bool willRename(const QString& folder, const QString& from, const QString& to) override {
        return announce(m_journal->willRename(folder, from, to), folder, below(folder) + from,
                        below(folder) + to, "renamed");
    }
    bool willMakeFolder(const QString& folder, const QString& name) override {
        // Making a folder gives no line and does not settle the step that is waiting.
        return m_journal->willMakeFolder(folder, name);
    }
    bool makeDurable() override { return m_journal->makeDurable(); }
    QString temporaryName() override { return m_journal->temporaryName(); }
    void finish() override {
        writeTaken();
        m_journal->finish();
    }

private:
    // The path of a step's folder below the run's top folder, as the dry run names files.
    QString below(const QString& folder) const {
        // With a top folder of /a/, the folder /a/b/ gives b/ and /a/ itself gives an empty
        // string. The separator at the end keeps /ab/ from matching.
        return folder.startsWith(m_topFolder) ? folder.sliced(m_topFolder.size()) : QString();
    }

    struct Step {
        QString folder;
        QString source;
        QString target;
        const char* done;
    };

    // The step before is taken; this one will be, when its record was written.
    bool announce(bool recorded, const QString& folder, const QString& source,
                  const QString& target, const char* done) {
        // Comes first because m_step has room for one step only. It runs even when the new record
        // failed; then nothing is left waiting.
        writeTaken();
        if (recorded) m_step = Step{folder, source, target, done};
        return recorded;
    }
    void writeTaken() {
        if (!m_step) return;
        standardstreams::writeOutput(QByteArray(terminaltext::field(m_step->source) + '\t' +
                                                terminaltext::field(m_step->target) + '\t' +
                                                m_step->done + '\n'));
        m_step.reset();
    }

    std::unique_ptr<RunJournal> m_journal;
    const QString m_topFolder;  // where the run's steps go, with its separator at the end
    const QHash<QString, QString>& m_sourceOfTarget;
    std::optional<Step> m_step;
};

}  // namespace

VerboseJournals::VerboseJournals(RunJournals& journals, const BatchPlan& plan,
                                 const QList<ListedFile>& listing)
    : m_journals(journals) {
    // Of several files with one target only the first in the run's order is written. Targets
    // are known by their folder, as names repeat from one folder of a tree to the next.
    for (const qsizetype index : plan.order) {
        // Two kinds of index: order points into the plan's rows, and a row's file points into the
        // listing.
        const PlanRow& row = plan.rows[size_t(index)];
        const ListedFile& file = listing[row.file];
        // Must be spelled exactly as the folder + name that willCreate() and willReplace() look
        // up; a key that is not found would print an empty source.
        const QString target = plan.destinationFolder + file.folder + row.target;
        if (row.runs && !m_sourceOfTarget.contains(target))
            m_sourceOfTarget.insert(target, file.folder + file.name);
    }
}

std::unique_ptr<RunJournal> VerboseJournals::begin(NameMode mode, const QString& sourceFolder,
                                                   const QString& destinationFolder,
                                                   QString* error) {
    std::unique_ptr<RunJournal> journal =
        m_journals.begin(mode, sourceFolder, destinationFolder, error);
    // Passed on as null, since the wrapper calls its inner journal without checking it.
    if (!journal) return nullptr;
    return std::make_unique<VerboseJournal>(std::move(journal), destinationFolder,
                                            m_sourceOfTarget);
}
