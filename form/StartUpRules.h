#pragma once

#include "form/FormValues.h"

// The rules the main window starts by, as plain functions, so that the command line takes the
// window's values from a settings file exactly as the window would.

// The window as it is laid out, before its settings are loaded: dummy mode, Check3 the only
// checked box, the extension "txt" and the separator "_", every other text empty.
FormValues laidOutValues();

// A state that a check box takes: 0 unchecked, 1 checked, 2 grayed.
bool isCheckState(int state);

// The values read from the settings file as the window takes them over kept, the values it
// holds: a check-box state outside 0 to 2 is refused, so that box keeps its state.
FormValues withRefusedCheckStates(FormValues loaded, const FormValues& kept);

// What the load handler forces once the settings are loaded: Check3 checked (which clears
// Check4 when that changes it, as Check3's handler does), the extension "txt" and the separator
// "_".
FormValues withStartUpDefaults(FormValues values);
