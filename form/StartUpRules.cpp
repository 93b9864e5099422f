/*
 * Sets up and corrects the main window's values without touching a window; each function works on
 * its own copy and returns it.
 */
#include "form/StartUpRules.h"

FormValues laidOutValues() {
    FormValues values;
    values.extension = QStringLiteral("txt");
    values.separator = QStringLiteral("_");
    values.addExtension = 1;
    values.dummyMode = true;
    return values;
}

bool isCheckState(int state) {
    return state >= 0 && state <= 2;
}

FormValues withRefusedCheckStates(FormValues loaded, const FormValues& kept) {
    for (const formkeys::CheckKey& check : formkeys::kChecks)
        if (!isCheckState(loaded.*check.value)) loaded.*check.value = kept.*check.value;
    return loaded;
}

FormValues withStartUpDefaults(FormValues values) {
    // A loaded addExtension of 1 leaves specifyExtension as loaded; 0 or 2 becomes 1 and
    // specifyExtension drops to 0.
    if (values.addExtension != 1) {
        values.addExtension = 1;
        values.specifyExtension = 0;
    }
    values.extension = QStringLiteral("txt");
    values.separator = QStringLiteral("_");
    return values;
}
