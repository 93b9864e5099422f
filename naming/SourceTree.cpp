/*
 * Collects the files of a source folder, alone or with its tree, into one flat list. gatherSource
 * chooses between the two from the form's values and sets up the rules that gatherTree hands to a
 * TreeWalk. The walk calls itself for each sub-folder the rules let through, carrying the path
 * below the root. Files pile up in the TreeWalk until take moves them out, so take comes last.
 */
#include "naming/SourceTree.h"

#include <QRegularExpression>

namespace {

class TreeWalk {
public:
    TreeWalk(FileSystem& files, QString root, const DateFormats& formats, const TreeRules& rules,
             QList<UnreadFolder>* unread, SeenFolders* seen)
        : m_files(files),
          m_root(withFolderSeparator(root)),
          m_labels(formats),
          m_rules(rules),
          m_unread(unread),
          m_seen(seen) {
        // Whole names, in any letter case: Windows writes "$Recycle.Bin" as often as not.
        for (const QString& pattern : rules.excludedNames)
            m_excluded.append(
                QRegularExpression(QRegularExpression::wildcardToRegularExpression(pattern),
                                   QRegularExpression::CaseInsensitiveOption));
    }

    // Adds the files of the folder at relative (empty for the root) and below it; the
    // listing's error of the folder itself.
    FileError walk(const QString& relative) {
        FileError error = FileError::None;
        const QString folder = m_root + relative;
        QStringList below;
        // This pointer into the hash is good only until the next insertion, which the recursion
        // below makes; it must not be used after gatherListing. The entry exists even when the
        // listing then fails.
        FolderLook* look = m_seen != nullptr ? &(*m_seen)[relative] : nullptr;
        QList<ListedFile> own = gatherListing(m_files, folder, m_labels, &error, &below, look);
        if (error != FileError::None) return error;
        for (ListedFile& file : own) {
            file.folder = relative;
            m_gathered.append(std::move(file));
        }
        for (const QString& name : below) {
            if (isExcluded(name, folder + name)) continue;
            // The trailing separator lets the next level append names directly: "b" below "a/"
            // gives "a/b/".
            const QString child = relative + name + kFolderSeparator;
            // A failure stays with the parent of the folder that failed, so walk returns only the
            // error of its own folder.
            if (const FileError failed = walk(child); failed != FileError::None && m_unread)
                m_unread->append({child, failed});
        }
        return FileError::None;
    }

    // Without the room that growing left over: a plan of a whole medium is kept for long.
    QList<ListedFile> take() {
        m_gathered.squeeze();
        return std::move(m_gathered);
    }

private:
    bool isExcluded(const QString& name, const QString& path) {
        for (const QRegularExpression& pattern : m_excluded)
            if (pattern.match(name).hasMatch()) return true;
        // Compared by identity, so the spelling of the path does not matter. The root never comes
        // through here: a destination equal to the source is still read.
        return m_rules.skipped && m_files.folderIdentity(path) == m_rules.skipped;
    }

    FileSystem& m_files;
    QString m_root;
    // One for the whole walk: its labels are made once for all folders.
    FileLabels m_labels;
    // Held by reference: the rules must outlive the walk.
    const TreeRules& m_rules;
    QList<UnreadFolder>* m_unread;
    SeenFolders* m_seen;
    QList<QRegularExpression> m_excluded;
    QList<ListedFile> m_gathered;
};

}  // namespace

QList<ListedFile> gatherTree(FileSystem& files, const QString& folder, const DateFormats& formats,
                             const TreeRules& rules, FileError* listingError,
                             QList<UnreadFolder>* unread, SeenFolders* seen) {
    TreeWalk walk(files, folder, formats, rules, unread, seen);
    const FileError error = walk.walk(QString());
    if (listingError != nullptr) *listingError = error;
    return walk.take();
}

QList<ListedFile> gatherSource(FileSystem& files, const FormValues& values, NameMode mode,
                               const DateFormats& formats, FileError* listingError,
                               QList<UnreadFolder>* unread, SeenFolders* seen) {
    if (mode != NameMode::Rename) seen = nullptr;
    if (!values.options.includeSubfolders) {
        if (seen == nullptr)
            return gatherListing(files, values.sourceFolder, formats, listingError);
        FileLabels labels(formats);
        // Filed under the empty path, the same key the tree walk gives its root.
        return gatherListing(files, values.sourceFolder, labels, listingError, nullptr,
                             &(*seen)[QString()]);
    }
    TreeRules rules;
    rules.excludedNames = values.options.excludedFolders;
    if (mode == NameMode::Dummy && !values.destinationFolder.isEmpty())
        rules.skipped = files.folderIdentity(values.destinationFolder);
    return gatherTree(files, values.sourceFolder, formats, rules, listingError, unread, seen);
}
