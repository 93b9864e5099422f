/*
 * Pins down, mostly by tables of rows, how a new file name is put together. The parts are tested
 * first: the split at the last dot, the size label and the date label. ComposeName is then given
 * ready-made labels, so its rows test the joining alone, while PreviewText makes its own sample
 * labels from a day and date formats. Rows for both are written as OptionsRow, which makeOptions
 * turns into NameOptions. FileLabels is checked against DateLabel and SizeLabel, whose results it
 * must repeat for any order of files.
 */
#include "naming/FileLabels.h"
#include "naming/NameComposition.h"

#include <QLocale>

#include <gtest/gtest.h>

#include <ostream>
#include <string_view>

// Must be in the global namespace, where QString lives, for GoogleTest to find it; a failed
// comparison then shows readable UTF-8 text.
void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}

namespace {

// Labels handed to ComposeName as they are. The size is what SizeLabel gives for 126362 bytes, and
// the preview shows the same text as its sample.
const QString kDate = QStringLiteral("2002年5月20日");
const QString kSize = QStringLiteral("123,4KB");

// PutExtension returns what stands before the last dot and GetExtension what stands after it. The
// dot itself is in neither, so "notes" and "notes." give the same pair; a caller that must keep a
// final dot, as renaming does, cannot tell from these two results alone.
TEST(LastDotScan, SplitsAtTheLastFullStopOnly) {
    struct Row {
        const char16_t* fileName;
        const char16_t* base;
        const char16_t* extension;
    };
    const Row rows[] = {
        {u"report.doc", u"report", u"doc"},
        {u"archive.tar.gz", u"archive.tar", u"gz"},
        // Without a "." the whole name is the base, as README and Makefile need.
        {u"README", u"README", u""},
        {u".profile", u"", u"profile"},
        {u"notes.", u"notes", u""},
        {u"a..b", u"a.", u"b"},
        {u"", u"", u""},
        {u".", u"", u""},
        {u"..", u".", u""},
        {u"my file .txt", u"my file ", u"txt"},
        // The full-width full stop is an ordinary character, so this name has no dot.
        {u"報告書．doc", u"報告書．doc", u""},
        {u"報告書．v2.文書", u"報告書．v2", u"文書"},
    };
    for (const Row& row : rows) {
        const QString fileName = QString::fromUtf16(row.fileName);
        SCOPED_TRACE(fileName.toStdString());
        EXPECT_EQ(PutExtension(fileName), QString::fromUtf16(row.base));
        EXPECT_EQ(GetExtension(fileName), QString::fromUtf16(row.extension));
    }
}

TEST(SizeLabel, UnitFollowsTheDecimalDigitsAndTheCommaAlwaysStands) {
    struct Row {
        qint64 length;
        const char* label;
    };
    const Row rows[] = {
        {0, "0,Byte"},
        {512, "512,Byte"},
        {999, "999,Byte"},
        {1000, "1,KB"},
        {1024, "1,KB"},
        {1126, "1,1KB"},
        {1280, "1,3KB"},
        {1536, "1,5KB"},
        {2048, "2,KB"},
        {126362, "123,4KB"},
        {999999, "976,6KB"},
        {1000000, "1,MB"},
        {5242880, "5,MB"},
        {123456789, "117,7MB"},
        {999999999, "953,7MB"},
        {1000000000, "0,9GB"},
        {1610612736, "1,5GB"},
        {2147483647, "2,GB"},
        // Beyond the listed rows: a one-digit length, the bucket's other ends, halves that
        // must round up, and decimals that round up into the next whole value.
        {7, "7,Byte"},
        {100, "100,Byte"},
        {1023, "1,KB"},
        {2304, "2,3KB"},
        {3840, "3,8KB"},
        {2047, "2,KB"},
        {102349, "100,KB"},
        {5505024, "5,3MB"},
        {9999999, "9,5MB"},
        {1073741823, "1,GB"},
        {1073741824, "1,GB"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.length);
        EXPECT_EQ(SizeLabel(row.length), QString::fromLatin1(row.label));
    }
}

TEST(SizeLabel, IgnoresTheSystemNumberSettings) {
    // A default-constructed QLocale copies the current default. It is put back before the check
    // below, so that the process-wide setting does not reach later tests even when the check
    // fails.
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const QString label = SizeLabel(1234567);
    QLocale::setDefault(saved);
    EXPECT_EQ(label, QStringLiteral("1,2MB"));
}

// The options of one table row: flags names the set flags by letter (H head, D date, S size,
// M media, E extension, X specified extension, K the source's extension kept).
NameOptions makeOptions(NameMode mode, std::string_view flags, const char16_t* head,
                        const char16_t* media, const char16_t* separator,
                        const char16_t* extension) {
    // Each flag is set from the string, present or not, so a row never depends on the defaults of
    // NameOptions. Order of letters does not matter, but a lower-case or unknown letter is
    // silently ignored. The texts are stored even when their flag is off, which lets rows show
    // that such a text has no effect.
    NameOptions options;
    options.Mode = mode;
    options.AddHead = flags.find('H') != std::string_view::npos;
    options.AddDate = flags.find('D') != std::string_view::npos;
    options.AddSize = flags.find('S') != std::string_view::npos;
    options.AddMedia = flags.find('M') != std::string_view::npos;
    options.AddExtension = flags.find('E') != std::string_view::npos;
    options.SpecifyExtension = flags.find('X') != std::string_view::npos;
    options.KeepExtension = flags.find('K') != std::string_view::npos;
    options.HeadText = QString::fromUtf16(head);
    options.MediaText = QString::fromUtf16(media);
    options.Separator = QString::fromUtf16(separator);
    options.ExtensionText = QString::fromUtf16(extension);
    return options;
}

// One row of the ComposeName and PreviewText tables. Rows are filled by position, so the order of
// the fields is the order of the values in every row; moving one of the neighbouring text fields
// would still compile and change what the rows mean.
struct OptionsRow {
    const char* what;
    NameMode mode;
    const char* flags;
    const char16_t* head;
    const char16_t* media;
    const char16_t* separator;
    const char16_t* extension;
    const char16_t* fileName;  // unused by the preview
    const char16_t* expected;

    NameOptions options() const {
        return makeOptions(mode, flags, head, media, separator, extension);
    }
};

constexpr NameMode Dummy = NameMode::Dummy;
constexpr NameMode Rename = NameMode::Rename;

// The order is head, base name, date, size, media, with the separator before each part after the
// first; the extension follows a dot and takes no separator. An added part with an empty text
// still brings its separator, hence "_report.txt". Renaming keeps the source's extension whatever
// E and X say. For a dummy, X counts only together with E, an empty specified extension leaves
// "report.", and K keeps the whole source name ahead of the date and the new extension.
TEST(ComposeName, JoinsThePartsInTheirFixedOrder) {
    const OptionsRow rows[] = {
        // what, mode, flags, head, media, separator, extension, file name, expected
        {"dummy, every addition", Dummy, "HDSME", u"DISC", u"backup", u"_", u"", u"report.doc",
         u"DISC_report_2002年5月20日_123,4KB_backup.txt"},
        {"rename, every addition", Rename, "HDSM", u"DISC", u"backup", u"_", u"", u"report.doc",
         u"DISC_report_2002年5月20日_123,4KB_backup.doc"},
        {"head and media only", Dummy, "HME", u"DISC", u"backup", u"_", u"", u"report.doc",
         u"DISC_report_backup.txt"},
        {"empty separator", Dummy, "D", u"", u"", u"", u"", u"report.doc", u"report2002年5月20日"},
        {"empty separator, every addition", Dummy, "HDSME", u"DISC", u"backup", u"", u"",
         u"report.doc", u"DISCreport2002年5月20日123,4KBbackup.txt"},
        {"longer separator, texts as they stand", Dummy, "HSE", u" a ", u"", u" - ", u"",
         u"report.doc", u" a  - report - 123,4KB.txt"},
        {"head with an empty text", Dummy, "HE", u"", u"", u"_", u"", u"report.doc",
         u"_report.txt"},
        {"media with an empty text", Dummy, "ME", u"", u"", u"_", u"", u"report.doc",
         u"report_.txt"},
        {"dummy, no dot in the name", Dummy, "E", u"", u"", u"_", u"", u"README", u"README.txt"},
        {"rename, no dot, no addition", Rename, "", u"", u"", u"_", u"", u"README", u"README"},
        {"rename, no dot, head", Rename, "H", u"H", u"", u"_", u"", u"README", u"H_README"},
        {"rename, no dot, date", Rename, "D", u"", u"", u"_", u"", u"README",
         u"README_2002年5月20日"},
        {"rename, only dot first", Rename, "", u"", u"", u"_", u"", u".profile", u".profile"},
        {"dummy, only dot first", Dummy, "E", u"", u"", u"_", u"", u".profile", u".txt"},
        {"rename, two dots", Rename, "", u"", u"", u"_", u"", u"archive.tar.gz", u"archive.tar.gz"},
        {"rename, final dot", Rename, "", u"", u"", u"_", u"", u"notes.", u"notes."},
        {"rename, double dot", Rename, "", u"", u"", u"_", u"", u"a..b", u"a..b"},
        {"rename ignores the extension choices", Rename, "EX", u"", u"", u"_", u"csv",
         u"report.doc", u"report.doc"},
        {"dummy without extension", Dummy, "", u"", u"", u"_", u"", u"report.doc", u"report"},
        {"specified without the extension flag", Dummy, "X", u"", u"", u"_", u"csv", u"report.doc",
         u"report"},
        {"specified extension", Dummy, "EX", u"", u"", u"_", u"csv", u"report.doc", u"report.csv"},
        {"specified empty extension", Dummy, "EX", u"", u"", u"_", u"", u"report.doc", u"report."},
        {"extension text unused unless specified", Dummy, "E", u"", u"", u"_", u"csv",
         u"report.doc", u"report.txt"},
        {"kept extension", Dummy, "EK", u"", u"", u"_", u"", u"IMG_0001.JPG", u"IMG_0001.JPG.txt"},
        {"kept extension, with the date", Dummy, "DEK", u"", u"", u"_", u"", u"IMG_0001.JPG",
         u"IMG_0001.JPG_2002年5月20日.txt"},
        {"kept extension, two dots", Dummy, "EK", u"", u"", u"_", u"", u"archive.tar.gz",
         u"archive.tar.gz.txt"},
        {"kept extension, no dot", Dummy, "EK", u"", u"", u"_", u"", u"README", u"README.txt"},
    };
    for (const OptionsRow& row : rows) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(ComposeName(row.options(), QString::fromUtf16(row.fileName), kDate, kSize),
                  QString::fromUtf16(row.expected));
    }
}

// With both labels empty, date and size each add just their "_": "report" + "_" + "_" + ".txt".
TEST(ComposeName, EmptyLabelsStillTakeTheirSeparator) {
    const NameOptions options = makeOptions(Dummy, "DSE", u"", u"", u"_", u"");
    EXPECT_EQ(ComposeName(options, QStringLiteral("report.doc"), {}, {}),
              QStringLiteral("report__.txt"));
}

// The seconds come last with a default, so that rows about the edges of a day can give them and
// the others leave them out.
LocalDateTime at(int year, int month, int day, int hour, int minute, int second = 0) {
    return {QDate(year, month, day), QTime(hour, minute, second)};
}

// The label depends on the day alone: midnight, one second past it and the last second of the day
// all give the same text. Month and day carry no leading zero, as 2002年1月5日 shows.
TEST(DateLabel, JapaneseSystemGivesTheLongDateOfTheDay) {
    struct Row {
        LocalDateTime lastModified;
        const char16_t* label;
    };
    const Row rows[] = {
        {at(2002, 5, 20, 9, 15), u"2002年5月20日"},
        {at(2002, 5, 20, 0, 0), u"2002年5月20日"},
        {at(2002, 5, 20, 0, 0, 1), u"2002年5月20日"},
        {at(2002, 5, 20, 23, 59, 59), u"2002年5月20日"},
        {at(2002, 1, 5, 12, 0), u"2002年1月5日"},
        {at(1999, 12, 31, 18, 30), u"1999年12月31日"},
        {at(2024, 2, 29, 0, 0), u"2024年2月29日"},
    };
    const DateFormats formats = japaneseDateFormats();
    for (const Row& row : rows) {
        // Several rows share a day and a label, so the trace needs the time as well to tell them
        // apart.
        SCOPED_TRACE(row.lastModified.date.toString(Qt::ISODate).toStdString() + ' ' +
                     row.lastModified.time.toString(Qt::ISODate).toStdString());
        EXPECT_EQ(DateLabel(row.lastModified, formats), QString::fromUtf16(row.label));
    }
}

TEST(DateLabel, UnreadableCutFallsBackToTheFilesOwnDay) {
    const DateFormats english{QLocale(QLocale::English, QLocale::UnitedKingdom),
                              QStringLiteral("d MMMM yyyy"), QStringLiteral("HH:mm:ss"),
                              QStringLiteral("dddd, d MMMM yyyy"), QStringLiteral("HH:mm")};
    // "20 May 2002 09:15:00" cut to "20 May 200" reads back as no date.
    EXPECT_EQ(DateLabel(at(2002, 5, 20, 9, 15), english), QStringLiteral("Monday, 20 May 2002"));
    // At midnight the text is the date alone, but "20 May 2002" has 11 characters and the cut
    // keeps 10, so it fails to read back here too.
    EXPECT_EQ(DateLabel(at(2002, 5, 20, 0, 0), english), QStringLiteral("Monday, 20 May 2002"));
    // "1 May 2002" fits the cut exactly and reads back.
    EXPECT_EQ(DateLabel(at(2002, 5, 1, 9, 15), english), QStringLiteral("Wednesday, 1 May 2002"));
}

// Qt reads a two-digit year as 19xx unless told otherwise. The weekday in the long date guards the
// century as well: 20 May 1902 was a Tuesday, 20 May 2002 a Monday.
TEST(DateLabel, TwoDigitYearReadBackKeepsTheFilesCentury) {
    const DateFormats american{QLocale(QLocale::English, QLocale::UnitedStates),
                               QStringLiteral("M/d/yy"), QStringLiteral("h:mm:ss AP"),
                               QStringLiteral("dddd, MMMM d, yyyy"), QStringLiteral("h:mm AP")};
    // "5/20/02 9:15:00 AM" cuts into the time and reads back as nothing.
    EXPECT_EQ(DateLabel(at(2002, 5, 20, 9, 15), american), QStringLiteral("Monday, May 20, 2002"));
    // At midnight the whole text is "5/20/02"; read back it must still be 2002, not 1902.
    EXPECT_EQ(DateLabel(at(2002, 5, 20, 0, 0), american), QStringLiteral("Monday, May 20, 2002"));
}

TEST(FileLabels, EachFileGetsTheLabelsOfItsOwnDayAndLength) {
    // Days that share a place in the table (4,096 apart) and lengths that come back, in turns.
    const DateFormats formats = japaneseDateFormats();
    // One object serves all the turns, so that what an earlier turn stored is still there when a
    // later day or length falls on the same place.
    FileLabels labels(formats);
    const QDate first(2002, 5, 20);
    // 0 and 4096 displace each other and 0 is asked for again; 1 and 4097 do the same one place
    // further on. A table that failed to compare the full day before answering would return the
    // other day's label.
    for (const qint64 offset : {0, 4096, 0, 1, 4097, 8192, 0}) {
        const LocalDateTime day{first.addDays(offset), QTime(9, 15)};
        EXPECT_EQ(labels.date(day), DateLabel(day, formats)) << offset;
        // Gives lengths in different units, such as 0 as "0,Byte", 1000 as "1,KB" and 4096000 as
        // "3,9MB", so a label left over from another length would show.
        const qint64 length = offset * 1000;
        EXPECT_EQ(labels.size(length), SizeLabel(length)) << offset;
    }
}

// The preview has a fixed sample name and writes "***" where the source's extension would stand.
// Renaming therefore always ends in ".***", and a dummy with K has ".***" before the date and its
// own extension. With no mode chosen the extension follows the dummy's rules, including that X
// without E adds nothing.
TEST(PreviewText, ShowsTheSamplesInTheFixedOrder) {
    constexpr NameMode None = NameMode::None;
    const OptionsRow rows[] = {
        // what, mode, flags, head, media, separator, extension, (file name), expected
        {"cleared window", Dummy, "E", u"", u"", u"_", u"", nullptr, u"概存ファイル名.txt"},
        {"with the date", Dummy, "DE", u"", u"", u"_", u"", nullptr,
         u"概存ファイル名_2002年5月20日.txt"},
        {"rename with the size", Rename, "SE", u"", u"", u"_", u"", nullptr,
         u"概存ファイル名_123,4KB.***"},
        {"rename without additions", Rename, "", u"", u"", u"_", u"", nullptr,
         u"概存ファイル名.***"},
        {"no mode shows the dummy extension", None, "E", u"", u"", u"_", u"", nullptr,
         u"概存ファイル名.txt"},
        {"no mode, specified extension", None, "EX", u"", u"", u"_", u"csv", nullptr,
         u"概存ファイル名.csv"},
        {"no mode without extension", None, "X", u"", u"", u"_", u"csv", nullptr,
         u"概存ファイル名"},
        {"dummy, specified empty extension", Dummy, "EX", u"", u"", u"_", u"", nullptr,
         u"概存ファイル名."},
        {"every addition", Dummy, "HDSME", u"DISC", u"backup", u"_", u"", nullptr,
         u"DISC_概存ファイル名_2002年5月20日_123,4KB_backup.txt"},
        {"empty separator, empty head", Dummy, "HD", u"", u"", u"", u"", nullptr,
         u"概存ファイル名2002年5月20日"},
        {"kept extension", Dummy, "EK", u"", u"", u"_", u"", nullptr, u"概存ファイル名.***.txt"},
        {"kept extension, with the date", Dummy, "DEK", u"", u"", u"_", u"", nullptr,
         u"概存ファイル名.***_2002年5月20日.txt"},
    };
    const DateFormats formats = japaneseDateFormats();
    for (const OptionsRow& row : rows) {
        SCOPED_TRACE(row.what);
        // The day is passed in rather than taken from the clock, which keeps the expected texts
        // fixed.
        EXPECT_EQ(PreviewText(row.options(), QDate(2002, 5, 20), formats),
                  QString::fromUtf16(row.expected));
    }
}

TEST(PreviewText, WritesTodayInTheLongDateWithoutTheCut) {
    // The English short date cannot survive a 10-character cut; the preview never makes one.
    const DateFormats english{QLocale(QLocale::English, QLocale::UnitedKingdom),
                              QStringLiteral("d MMMM yyyy"), QStringLiteral("HH:mm:ss"),
                              QStringLiteral("dddd, d MMMM yyyy"), QStringLiteral("HH:mm")};
    // Date and extension only, so the expected name shows the long date whole, with weekday and
    // month named in the language of the given formats.
    const NameOptions options = makeOptions(Dummy, "DE", u"", u"", u"_", u"");
    EXPECT_EQ(PreviewText(options, QDate(2002, 11, 30), english),
              QStringLiteral("概存ファイル名_Saturday, 30 November 2002.txt"));
}

}  // namespace
