#pragma once

#include "dialogs/PlanColumn.h"
#include "naming/BatchPlan.h"
#include "naming/SourceListing.h"

#include <QList>
#include <Qt>

#include <vector>

// A row worth a look before a run: one that the run skips, one that replaces a file, one
// whose new name hides it, and the first row of a merge, which shows who takes the name that
// the others lose.
bool needsAttention(const PlanRow& row);

// The indexes of plan's rows sorted by column, on keys taken from the raw values rather
// than from the texts shown; rows that tie keep the listing's order, in either direction.
// The listing is in name order already (FileSystem::listFiles), so the original name sorts
// by position.
std::vector<qsizetype> sortedRows(const BatchPlan& plan, const QList<ListedFile>& listing,
                                  PlanColumn column, Qt::SortOrder order);
