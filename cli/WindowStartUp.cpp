#include "cli/WindowStartUp.h"

#include "settings/WindowSettings.h"

namespace {

FormValues builtWindow() {
    FormValues values;
    values.addExtension = 1;
    values.dummyMode = true;
    return values;
}

bool isCheckState(int state) {
    return state >= 0 && state <= 2;
}

}  // namespace

FormValues windowValuesAfterStartUp(const QString& iniPath) {
    const FormValues built = builtWindow();
    FormValues values = loadWindowSettings(iniPath, built);
    // Option2 is assigned after Option1; selecting it deselects Option1.
    if (values.renameMode) values.dummyMode = false;
    for (const formkeys::CheckKey& check : formkeys::kChecks)
        if (!isCheckState(values.*check.value)) values.*check.value = built.*check.value;
    if (values.addExtension != 1) {
        values.addExtension = 1;
        values.specifyExtension = 0;
    }
    values.extension = QStringLiteral("txt");
    values.separator = QStringLiteral("_");
    return values;
}
