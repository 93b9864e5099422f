#include "cli/WindowStartUp.h"

#include "form/StartUpRules.h"
#include "settings/WindowSettings.h"

FormValues windowValuesAfterStartUp(const QString& iniPath) {
    const FormValues laidOut = laidOutValues();
    FormValues values = withRefusedCheckStates(loadWindowSettings(iniPath, laidOut), laidOut);
    // Option2 is assigned after Option1; selecting it deselects Option1.
    if (values.renameMode) values.dummyMode = false;
    return withStartUpDefaults(values);
}
