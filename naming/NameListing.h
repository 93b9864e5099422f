#pragma once

#include "platform/MessageBox.h"

#include <QList>
#include <QString>

// A count as the messages write it, with thousands separators: "96,234".
QString countText(qint64 value);

// The files that a closing message names: the first few in the message itself, every one in
// its details, so that a run over thousands of files still gives a message that fits a screen
// and loses no name.
class NameListing {
public:
    void add(const QString& name, const QString& reason) { m_names.append({name, reason}); }
    qsizetype size() const { return m_names.size(); }
    bool isEmpty() const { return m_names.isEmpty(); }

    // Every name with its reason, one "name：reason" a line.
    QString lines() const;

    // A message of lead, the first names, "ほか N 件" for the rest and then notes; its
    // details are every name with its reason.
    void fill(MessageRequest& request, const QString& lead, const QString& notes) const;

private:
    static constexpr qsizetype kListed = 10;

    QList<ListedName> m_names;
};
