#pragma once

#include "dialogs/ProgressForm.h"

// The progress window of an undo, laid out as a run's and centred on the screen, so that an
// undo never reads as the run it takes back. Its cancel button is Command1.
class UndoProgress : public ProgressForm {
    Q_OBJECT

public:
    UndoProgress();
};
