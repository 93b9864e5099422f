#pragma once

#include "naming/BatchPlan.h"
#include "naming/SourceListing.h"

#include <QHash>
#include <QList>
#include <QString>

#include <vector>

// Which other file a row's verdict is about, for its tool tip: the rows of a merge, the
// listed file that a chained rename waits for, the row whose name differs only in letter case
// or form, the name taken or replaced. Built from a plan and its listing, which must outlive it.
class PlanClashes {
public:
    PlanClashes(const BatchPlan& plan, const QList<ListedFile>& listing);

    // The lines naming the other files, e.g. "同じ名前で先に実行するファイル：「a.doc」"; empty
    // when the row is about no other file, or the other is not a listed one and has no name
    // here.
    QString line(qsizetype row) const;

private:
    QString verdictLine(qsizetype row) const;
    // For the row that is written under a name, the rows that merge into it.
    QString mergedLine(qsizetype row) const;
    QString shownName(qsizetype row) const;
    // The rows whose targets are one name once case-folded and normalised, in listing order.
    const std::vector<qsizetype>& sameTarget(qsizetype row) const;
    // The listed file, other than the row's own, whose current name is the row's target.
    qsizetype holderOfTarget(qsizetype row) const;

    const BatchPlan& m_plan;
    const QList<ListedFile>& m_listing;
    QHash<QString, std::vector<qsizetype>> m_byTarget;
    QHash<QString, std::vector<qsizetype>> m_byName;
};
