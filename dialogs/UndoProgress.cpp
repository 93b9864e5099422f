/*
 * Supplies the undo's texts and label place, then centres the window, whose size the base
 * constructor has already fixed.
 */
#include "dialogs/UndoProgress.h"

#include "dialogs/ScreenPlacement.h"
#include "toolkit/Twips.h"

UndoProgress::UndoProgress()
    : ProgressForm({QStringLiteral("UndoProgress"), QStringLiteral("元に戻す"),
                    QStringLiteral("元に戻しています・・・お待ちください"),
                    twipsRect(720, 180, 2715, 195), QStringLiteral("Command1")}) {
    centreOnScreen(*this);
}
