/*
 * Counts what a run would do with each row and puts the totals before the per-verdict summary from
 * planSummary.
 */
#include "dialogs/PlanSummary.h"

#include <QLocale>

namespace {

QString count(qint64 n) {
    return QLocale(QLocale::Japanese, QLocale::Japan).toString(n);
}

}  // namespace

QString runSummary(const BatchPlan& plan) {
    qint64 written = 0;
    qint64 replaced = 0;
    qint64 skipped = 0;
    // Each row falls into at most one count, and the order matters: a row that does not run is
    // skipped whatever its verdict, and Unchanged is passed over before overwrites is looked at.
    for (const PlanRow& row : plan.rows) {
        if (!row.runs)
            ++skipped;
        else if (row.verdict == Verdict::Unchanged)
            continue;
        else if (row.overwrites)
            ++replaced;
        else
            ++written;
    }
    const QString actions =
        plan.mode == NameMode::Rename
            ? QStringLiteral("リネーム %1 件、スキップ %2 件").arg(count(written), count(skipped))
            : QStringLiteral("作成 %1 件、置き換え %2 件、スキップ %3 件")
                  .arg(count(written), count(replaced), count(skipped));
    return actions + QStringLiteral("（") + planSummary(plan) + QStringLiteral("）");
}

QString shownRowsText(qint64 all, qint64 shown) {
    return QStringLiteral("%1 件中 %2 件を表示").arg(count(all), count(shown));
}
