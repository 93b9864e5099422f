#include "dialogs/PlanClashes.h"

#include <QStringList>

namespace {

// Names of one folder that a folding file system takes for one.
QString folded(const QString& folder, const QString& name) {
    return folder + QChar(0) + name.normalized(QString::NormalizationForm_C).toCaseFolded();
}

// How many of a merge's other names a tool tip lists before "ほか N 件".
constexpr std::size_t kNamedOthers = 3;

}  // namespace

PlanClashes::PlanClashes(const BatchPlan& plan, const QList<ListedFile>& listing)
    : m_plan(plan), m_listing(listing) {
    for (std::size_t i = 0; i < plan.rows.size(); ++i) {
        const PlanRow& row = plan.rows[i];
        const ListedFile& file = listing[row.file];
        if (!row.target.isEmpty())
            m_byTarget[folded(file.folder, row.target)].push_back(qsizetype(i));
        m_byName[folded(file.folder, file.name)].push_back(qsizetype(i));
    }
}

QString PlanClashes::shownName(qsizetype row) const {
    const ListedFile& file = m_listing[m_plan.rows[std::size_t(row)].file];
    return QStringLiteral("「%1」").arg(file.folder + (file.text.isNull() ? file.name : file.text));
}

const std::vector<qsizetype>& PlanClashes::sameTarget(qsizetype row) const {
    static const std::vector<qsizetype> none;
    const PlanRow& planRow = m_plan.rows[std::size_t(row)];
    const auto found = m_byTarget.constFind(folded(m_listing[planRow.file].folder, planRow.target));
    return found == m_byTarget.cend() ? none : *found;
}

qsizetype PlanClashes::holderOfTarget(qsizetype row) const {
    const PlanRow& planRow = m_plan.rows[std::size_t(row)];
    const auto found = m_byName.constFind(folded(m_listing[planRow.file].folder, planRow.target));
    if (found == m_byName.cend()) return -1;
    qsizetype holder = -1;
    for (const qsizetype other : *found) {
        if (other == row) continue;
        // The exact spelling first, as the file system finds it.
        if (m_listing[m_plan.rows[std::size_t(other)].file].name == planRow.target) return other;
        if (holder < 0) holder = other;
    }
    return holder;
}

QString PlanClashes::line(qsizetype row) const {
    const QString own = verdictLine(row);
    const QString merged = mergedLine(row);
    if (own.isEmpty() || merged.isEmpty()) return own + merged;
    return own + u'\n' + merged;
}

QString PlanClashes::mergedLine(qsizetype row) const {
    // The row written under a name names the rows that merge into it and are skipped.
    if (m_plan.rows[std::size_t(row)].verdict == Verdict::Merges) return {};
    QStringList names;
    std::size_t merged = 0;
    for (const qsizetype other : sameTarget(row)) {
        if (other == row || m_plan.rows[std::size_t(other)].verdict != Verdict::Merges) continue;
        ++merged;
        if (names.size() < qsizetype(kNamedOthers)) names << shownName(other);
    }
    if (names.isEmpty()) return {};
    QString text = QStringLiteral("同じ名前のため実行しないファイル：") + names.join(u'、');
    if (merged > kNamedOthers) text += QStringLiteral(" ほか %1 件").arg(merged - kNamedOthers);
    return text;
}

QString PlanClashes::verdictLine(qsizetype row) const {
    const PlanRow& planRow = m_plan.rows[std::size_t(row)];
    const QString target = QStringLiteral("「%1」").arg(planRow.target);
    switch (planRow.verdict) {
        case Verdict::Merges:
            // The first of the group, which is judged as if alone; the exact spelling first.
            for (const bool exact : {true, false})
                for (const qsizetype other : sameTarget(row)) {
                    const PlanRow& first = m_plan.rows[std::size_t(other)];
                    if (first.verdict != Verdict::Merges &&
                        (!exact || first.target == planRow.target))
                        return QStringLiteral("同じ名前で先に実行するファイル：") +
                               shownName(other);
                }
            return {};
        case Verdict::Chain: {
            const qsizetype holder = holderOfTarget(row);
            return holder < 0 ? QString()
                              : QStringLiteral("先にリネームするファイル：") + shownName(holder);
        }
        case Verdict::Exists: {
            // Listed files hold names in the folder that the names go into only in a rename
            // or when the destination is the source.
            const bool listedThere = m_plan.mode == NameMode::Rename || m_plan.destinationIsSource;
            const qsizetype holder = listedThere ? holderOfTarget(row) : -1;
            return QStringLiteral("この名前を使っているもの：") +
                   (holder < 0 ? target : shownName(holder));
        }
        case Verdict::Replaces:
            return QStringLiteral("置き換えるファイル：") + target;
        case Verdict::CaseClash:
        case Verdict::FormClash:
            for (const qsizetype other : sameTarget(row)) {
                const QString& otherTarget = m_plan.rows[std::size_t(other)].target;
                if (other != row && otherTarget != planRow.target)
                    return QStringLiteral("ぶつかる名前：「%1」（%2から）")
                        .arg(otherTarget, shownName(other));
            }
            return {};
        default:
            return {};
    }
}
