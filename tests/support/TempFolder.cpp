#include "tests/support/TempFolder.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

TempFolder::TempFolder() : m_path(m_dir.path()) {
    if (!m_dir.isValid()) ADD_FAILURE() << "cannot create a temporary folder";
}

QString TempFolder::filePath(const QString& name) const {
    return m_path + u'/' + name;
}

QString TempFolder::addFile(const QString& name, const QByteArray& content) {
    QFile file(filePath(name));
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
        ADD_FAILURE() << "cannot write " << name.toStdString();
    return file.fileName();
}

QByteArray TempFolder::read(const QString& name) const {
    QFile file(filePath(name));
    if (!file.open(QIODevice::ReadOnly)) {
        ADD_FAILURE() << "cannot read " << name.toStdString();
        return {};
    }
    return file.readAll();
}

bool TempFolder::exists(const QString& name) const {
    return QFile::exists(filePath(name));
}

QStringList TempFolder::entries() const {
    return QDir(m_path).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                                  QDir::Name);
}
