#pragma once

#include <QLocale>
#include <QString>

// The system's date settings that names and the preview are written with: the short-date,
// time and long-date formats (QDate/QTime format patterns) and the locale for month and
// day names.
struct DateFormats {
    QLocale locale;
    QString shortDate;
    QString time;
    QString longDate;
};

// What a Japanese desktop shows: 2002/05/20, 9:15:00 and 2002年5月20日.
DateFormats japaneseDateFormats();

// The formats of the system locale (LC_TIME); the Japanese locale gives japaneseDateFormats().
DateFormats systemDateFormats();
