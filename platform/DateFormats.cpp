/*
 * Both functions give one fixed set of patterns, where a single H prints 9:15, not 09:15.
 */
#include "platform/DateFormats.h"

DateFormats japaneseDateFormats() {
    return {QLocale(QLocale::Japanese, QLocale::Japan), QStringLiteral("yyyy/MM/dd"),
            QStringLiteral("H:mm:ss"), QStringLiteral("yyyy年M月d日"), QStringLiteral("H:mm")};
}

DateFormats systemDateFormats() {
    return japaneseDateFormats();
}
