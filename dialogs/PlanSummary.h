#pragma once

#include "naming/BatchPlan.h"

#include <QString>

// What a run of plan does, for the list window's summary line: "作成 X 件、置き換え Y 件、
// スキップ Z 件" (a rename replaces nothing: "リネーム X 件、スキップ Z 件"), then the rows
// per verdict in brackets. Rows already as the run would leave them are counted by their
// verdict only.
QString runSummary(const BatchPlan& plan);

// "N 件中 M 件を表示", for a filter that shows shown of all rows.
QString shownRowsText(qint64 all, qint64 shown);
