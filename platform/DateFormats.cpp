#include "platform/DateFormats.h"

#include <clocale>
#include <cstdlib>

namespace {

// The locale that decides date formats, in the order of precedence POSIX gives it.
QLocale timeLocale() {
    for (const char* variable : {"LC_ALL", "LC_TIME", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value != nullptr && *value != '\0') {
            QString name = QString::fromLocal8Bit(value);
            name.truncate(name.indexOf(u'.') >= 0 ? name.indexOf(u'.') : name.size());
            if (name == u"C" || name == u"POSIX") return QLocale::c();
            return QLocale(name);
        }
    }
    return QLocale::system();
}

}  // namespace

DateFormats japaneseDateFormats() {
    return {QLocale(QLocale::Japanese, QLocale::Japan), QStringLiteral("yyyy/MM/dd"),
            QStringLiteral("H:mm:ss"), QStringLiteral("yyyy年M月d日"), QStringLiteral("H:mm")};
}

DateFormats systemDateFormats() {
    const QLocale locale = timeLocale();
    if (locale.language() == QLocale::Japanese) return japaneseDateFormats();
    return {locale, locale.dateFormat(QLocale::ShortFormat), locale.timeFormat(QLocale::LongFormat),
            locale.dateFormat(QLocale::LongFormat), locale.timeFormat(QLocale::ShortFormat)};
}
