#pragma once

#include "naming/BatchPlan.h"
#include "naming/PlanRowText.h"
#include "naming/SourceListing.h"

#include <QByteArray>

#include <vector>

// A plan as CSV for a spreadsheet: UTF-8 after a byte-order mark (without one, a Japanese
// spreadsheet reads the file as Shift_JIS), RFC 4180 fields (quoted where they hold a comma, a
// quotation mark, CR or LF, quotation marks doubled), every record ended by CR LF. A header
// record names the list window's columns, then the folder below the source folder and the
// verdict's code; then one record per row, in the order given.
QByteArray planCsv(const BatchPlan& plan, const QList<ListedFile>& listing,
                   const std::vector<qsizetype>& rows, const PlanRowText& texts);

// The same for every row of the plan in listing order, as the command line writes it.
QByteArray planCsv(const BatchPlan& plan, const QList<ListedFile>& listing,
                   const PlanRowText& texts);
