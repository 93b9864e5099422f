/*
 * Builds a ProgressForm with the rename texts and bar geometry, then moves it to a position
 * converted from twips.
 */
#include "dialogs/Dialog1.h"

#include "dialogs/ScreenPlacement.h"
#include "toolkit/Twips.h"

Dialog1::Dialog1()
    : ProgressForm({QStringLiteral("Dialog1"), QStringLiteral("リネーム"),
                    QStringLiteral("リネーム中・・・しばらくお待ちください"),
                    twipsRect(660, 180, 2835, 195), QStringLiteral("CancelButton")}) {
    placeOnScreen(*this, QPoint(fromTwips(2760), fromTwips(3750)));
}
