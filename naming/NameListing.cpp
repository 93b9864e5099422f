/*
 * Collects names with their reasons and lays them out twice: shortened for the message, in full
 * for its details.
 */
#include "naming/NameListing.h"

#include <QLocale>

namespace {

QString line(const ListedName& listed) {
    return listed.name + QStringLiteral("：") + listed.reason;
}

}  // namespace

QString countText(qint64 value) {
    return QLocale(QLocale::Japanese, QLocale::Japan).toString(value);
}

QString NameListing::lines() const {
    QString text;
    for (const ListedName& listed : m_names) text += line(listed) + u'\n';
    return text;
}

void NameListing::fill(MessageRequest& request, const QString& lead, const QString& notes) const {
    request.lead = lead;
    // With 12 names, 10 are listed and the trailer counts the other 2; with exactly 10 there is no
    // such line.
    request.listed = m_names.first(qMin(kListed, m_names.size()));
    request.trailer.clear();
    if (m_names.size() > kListed)
        request.trailer = QStringLiteral("\nほか %1 件").arg(countText(m_names.size() - kListed));
    request.trailer += notes;
    // The text repeats lead, listed and trailer joined, so it is built after them.
    request.text = lead;
    for (const ListedName& listed : request.listed) request.text += u'\n' + line(listed);
    request.text += request.trailer;
    request.details = lines();
}
