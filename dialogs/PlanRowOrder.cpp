/*
 * Turns a plan into a list of row indexes in the order a column asks for, and tells which rows
 * deserve attention. The plan and listing are not touched: sortedRows takes one key per plan row,
 * following row.file into the listing for date and size, and sorts indexes by those keys. Each
 * row.file must therefore be a valid index into the listing given with the plan.
 */
#include "dialogs/PlanRowOrder.h"

#include <QString>

#include <algorithm>
#include <limits>
#include <numeric>

namespace {

std::vector<qsizetype> listingOrder(std::size_t count) {
    std::vector<qsizetype> rows(count);
    std::iota(rows.begin(), rows.end(), qsizetype(0));
    return rows;
}

// A stable sort of the rows in listing order by one key per row.
template <typename Key>
std::vector<qsizetype> sortedByKey(const std::vector<Key>& keys, Qt::SortOrder order) {
    // The indexes start in ascending order, which is what lets the stable sort leave ties in
    // listing order.
    std::vector<qsizetype> rows = listingOrder(keys.size());
    if (order == Qt::AscendingOrder)
        std::stable_sort(rows.begin(), rows.end(), [&keys](qsizetype a, qsizetype b) {
            return keys[std::size_t(a)] < keys[std::size_t(b)];
        });
    else
        std::stable_sort(rows.begin(), rows.end(), [&keys](qsizetype a, qsizetype b) {
            // Descending swaps the operands instead of reversing an ascending result, which would
            // also reverse ties: keys 5, 7, 5 give rows 1, 0, 2, not 1, 2, 0.
            return keys[std::size_t(b)] < keys[std::size_t(a)];
        });
    return rows;
}

// Files that could not be looked at have neither date nor size and come first.
qint64 modifiedKey(const ListedFile& file) {
    if (!file.details) return std::numeric_limits<qint64>::min();
    const LocalDateTime& when = file.details->lastModified;
    constexpr qint64 kMillisecondsPerDay = 86'400'000;
    // The time of day stays below one day's milliseconds, so a later date always outweighs it:
    // 23:59:59.999 adds 86,399,999, while the next day adds 86,400,000.
    return when.date.toJulianDay() * kMillisecondsPerDay + when.time.msecsSinceStartOfDay();
}

qint64 sizeKey(const ListedFile& file) {
    // -1 keeps a file without details apart from an empty one, whose length is 0.
    return file.details ? file.details->length : -1;
}

template <typename Key, typename KeyOf>
std::vector<Key> keysOf(const BatchPlan& plan, const KeyOf& keyOf) {
    std::vector<Key> keys;
    keys.reserve(plan.rows.size());
    for (const PlanRow& row : plan.rows) keys.push_back(keyOf(row));
    return keys;
}

}  // namespace

bool needsAttention(const PlanRow& row) {
    return !row.runs || row.verdict == Verdict::Replaces || row.verdict == Verdict::Hidden ||
           row.verdict == Verdict::Merges || row.verdict == Verdict::CaseClash ||
           row.verdict == Verdict::FormClash || row.verdict == Verdict::UnknownField;
}

std::vector<qsizetype> sortedRows(const BatchPlan& plan, const QList<ListedFile>& listing,
                                  PlanColumn column, Qt::SortOrder order) {
    switch (column) {
        case PlanColumn::OriginalName: {
            std::vector<qsizetype> rows = listingOrder(plan.rows.size());
            // Positions are unique, so there are no ties to keep and a plain reversal is enough.
            if (order == Qt::DescendingOrder) std::reverse(rows.begin(), rows.end());
            return rows;
        }
        case PlanColumn::NewName:
            // Folded once per row: comparing folded texts is a plain comparison of code units.
            return sortedByKey(
                keysOf<QString>(plan, [](const PlanRow& row) { return row.target.toCaseFolded(); }),
                order);
        case PlanColumn::Modified:
            return sortedByKey(keysOf<qint64>(plan,
                                              [&listing](const PlanRow& row) {
                                                  return modifiedKey(listing[row.file]);
                                              }),
                               order);
        case PlanColumn::Size:
            return sortedByKey(
                keysOf<qint64>(
                    plan, [&listing](const PlanRow& row) { return sizeKey(listing[row.file]); }),
                order);
        case PlanColumn::Judgement:
            // Rows are grouped by the order in which Verdict declares its values, so reordering
            // that enum changes this sort.
            return sortedByKey(
                keysOf<int>(plan, [](const PlanRow& row) { return int(row.verdict); }), order);
    }
    return listingOrder(plan.rows.size());
}
