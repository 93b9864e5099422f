#pragma once

#include "tests/support/RecordingFileSystem.h"

#include <QFile>

// The real file system made to compare names as a FAT or casefolded folder does: a name that
// differs from an entry of its folder only in letter case or Unicode form reaches that entry,
// and no second entry of such a name can be made.
class FoldingFileSystem : public RecordingFileSystem {
public:
    bool foldsNames(const QString&) override { return true; }
    std::optional<FileDetails> details(const FilePath& path, FileError* error) override {
        const QString name = spelling(path);
        return RecordingFileSystem::details(FilePath(path.folder, name), error);
    }
    Entry entry(const FilePath& path) override {
        const QString name = spelling(path);
        return RecordingFileSystem::entry(FilePath(path.folder, name));
    }
    std::optional<QByteArray> readFile(const FilePath& path, qint64 limit,
                                       FileError* error) override {
        const QString name = spelling(path);
        return RecordingFileSystem::readFile(FilePath(path.folder, name), limit, error);
    }
    FileError createFile(const FilePath& path, const QByteArray& content) override {
        if (spelling(path) != path.name) return FileError::AlreadyExists;
        return RecordingFileSystem::createFile(path, content);
    }
    FileError replaceFile(const FilePath& path, const QString& temporaryName,
                          const QByteArray& content, const Replacement& how) override {
        const QString name = spelling(path);
        return RecordingFileSystem::replaceFile(FilePath(path.folder, name), temporaryName, content,
                                                how);
    }
    FileError writeReplacement(const FilePath& path, const QString& temporaryName,
                               const QByteArray& content) override {
        const QString name = spelling(path);
        return RecordingFileSystem::writeReplacement(FilePath(path.folder, name), temporaryName,
                                                     content);
    }
    FileError commitReplacement(const FilePath& path, const QString& temporaryName,
                                const Entry& before) override {
        const QString name = spelling(path);
        return RecordingFileSystem::commitReplacement(FilePath(path.folder, name), temporaryName,
                                                      before);
    }
    FileError removeFile(const FilePath& path) override {
        const QString name = spelling(path);
        return RecordingFileSystem::removeFile(FilePath(path.folder, name));
    }
    FileError renameNoReplace(const FilePath& from, const FilePath& to) override {
        const QString source = spelling(from);
        const QString taken = spelling(to);
        // A change of case alone renames the file onto its own entry.
        if (taken != to.name && !(from.folder == to.folder && taken == source))
            return FileError::AlreadyExists;
        return RecordingFileSystem::renameNoReplace(FilePath(from.folder, source), to);
    }

    static QString folded(QStringView name) {
        return name.toString().toCaseFolded().normalized(QString::NormalizationForm_C);
    }

private:
    // The entry's own spelling of path's name, or the name itself when none matches.
    QString spelling(const FilePath& path) {
        const QString name = path.name.toString();
        const QString key = folded(name);
        for (const QString& entry : entryNames(path.folder.toString()))
            if (entry == name) return name;
        for (const QString& entry : entryNames(path.folder.toString()))
            if (folded(entry) == key) return entry;
        return name;
    }
};
