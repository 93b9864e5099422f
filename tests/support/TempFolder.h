#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QTemporaryDir>

// A fresh folder that is removed with everything in it when the test ends: names that are
// not UTF-8 and folders a test made read-only too, which QTemporaryDir leaves behind.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const QString& path() const { return m_path; }
    QString filePath(const QString& name) const;

    // Creates a file with the given content; returns its full path.
    QString addFile(const QString& name, const QByteArray& content = {});
    QByteArray read(const QString& name) const;
    bool exists(const QString& name) const;
    QStringList entries() const;  // every name in the folder, hidden ones included, sorted

    // The same for names as bytes, which need not be UTF-8.
    void addFileNamed(const QByteArray& name, const QByteArray& content = {});
    QList<QByteArray> entryBytes() const;  // sorted bytewise

private:
    QTemporaryDir m_dir;
    QString m_path;
};
