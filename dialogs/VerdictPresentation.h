#pragma once

#include "naming/NameOptions.h"
#include "naming/PlanVerdict.h"

#include <QColor>
#include <QIcon>
#include <QString>

// How the list window shows a verdict. Every verdict has a colour of its own, for its label
// and a round mark beside it, so that a problem stands out in a long list.
QColor verdictColour(Verdict verdict);
QIcon verdictMark(Verdict verdict);

// The background of the rows that a run skips.
QColor skippedRowTint();

// What a verdict means for the file, for the label's tool tip; mode is Dummy or Rename.
QString verdictExplanation(Verdict verdict, NameMode mode);
