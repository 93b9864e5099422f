/*
 * Sets up a progress form with fixed texts and a rectangle given in twips, then centres it on the
 * screen.
 */
#include "dialogs/Dialog.h"

#include "dialogs/ScreenPlacement.h"
#include "toolkit/Twips.h"

Dialog::Dialog()
    : ProgressForm({QStringLiteral("Dialog"), QStringLiteral("ダミーファイル作成"),
                    QStringLiteral("作成中・・・しばらくお待ちください"),
                    twipsRect(720, 180, 2715, 195), QStringLiteral("Command1")}) {
    centreOnScreen(*this);
}
