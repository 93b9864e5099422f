#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

// A fresh folder that is removed with everything in it when the test ends.
class TempFolder {
public:
    TempFolder();

    const QString& path() const { return m_path; }
    QString filePath(const QString& name) const;

    // Creates a file with the given content; returns its full path.
    QString addFile(const QString& name, const QByteArray& content = {});
    QByteArray read(const QString& name) const;
    bool exists(const QString& name) const;
    QStringList entries() const;  // every name in the folder, hidden ones included, sorted

private:
    QTemporaryDir m_dir;
    QString m_path;
};
