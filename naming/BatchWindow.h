#pragma once

#include "naming/NameOptions.h"

#include <QString>

// What the batch run reads from the main window. Every value is read afresh when the run
// needs it, so a change made during a yield applies from the next file on.
class BatchWindow {
public:
    virtual ~BatchWindow() = default;
    virtual QString sourceFolderText() const = 0;       // txtPass
    virtual QString destinationFolderText() const = 0;  // txtPass2
    // Dummy when Option1 is selected, else Rename when Option2 is, else None.
    virtual NameMode selectedMode() const = 0;
    // Check1 to Check6 and Text2 to Text5, with Mode set to mode.
    virtual NameOptions nameOptions(NameMode mode) const = 0;
    virtual QString commentText() const = 0;  // Text1
};
