#pragma once

#include "naming/BatchPlan.h"
#include "naming/SourceListing.h"
#include "platform/DateFormats.h"

#include <QLocale>
#include <QString>

// The texts that the list window shows for a plan row, which its export and the command line's
// CSV write too, so that a spreadsheet holds what the window showed.
class PlanRowText {
public:
    explicit PlanRowText(DateFormats formats);

    // The name below the source folder: its path from there; a name that reads as nothing
    // shows its bytes.
    static QString originalName(const ListedFile& file);
    // The new name; a rename that adds nothing keeps the name's bytes, and reads as the name
    // does.
    static QString newName(const PlanRow& row, const ListedFile& file);
    // The last change as the short date and time, empty for a file that could not be looked at.
    QString modified(const ListedFile& file) const;
    // The size in bytes with thousands separators, empty for a file that could not be looked at.
    QString size(const ListedFile& file) const;
    // The verdict's label in the plan's mode.
    static QString judgement(const PlanRow& row, const BatchPlan& plan);

private:
    DateFormats m_formats;
    QLocale m_numbers;  // the window's language, for the thousands separators of sizes
};
