#pragma once

#include "dialogs/ProgressForm.h"

// The progress window of a rename run, at a fixed place on the screen. Its cancel button is
// CancelButton.
class Dialog1 : public ProgressForm {
    Q_OBJECT

public:
    Dialog1();
};
