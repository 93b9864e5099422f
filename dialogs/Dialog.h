#pragma once

#include "dialogs/ProgressForm.h"

// The progress window of a dummy-file run, centred on the screen. Its cancel button is
// Command1.
class Dialog : public ProgressForm {
    Q_OBJECT

public:
    Dialog();
};
