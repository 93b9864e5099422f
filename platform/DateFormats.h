#pragma once

#include <QLocale>
#include <QString>

// The system's date settings that names, the preview and the list are written with: the
// short-date, time, long-date and short-time formats (QDate/QTime format patterns) and the
// locale for month and day names.
struct DateFormats {
    QLocale locale;
    QString shortDate;
    QString time;
    QString longDate;
    QString shortTime;  // hours and minutes
};

// What a Japanese desktop shows: 2002/05/20, 9:15:00, 2002年5月20日 and 9:15.
DateFormats japaneseDateFormats();

// The system's formats, which are those of a Japanese desktop whatever the process's locale:
// names made from a terminal, cron or ssh, where LANG is C or English, must be the names the
// window makes on a Japanese desktop.
DateFormats systemDateFormats();
