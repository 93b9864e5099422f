/*
 * Checks that the date formats come out Japanese whatever LC_ALL, LC_TIME and LANG say. For each
 * row of a table, LocaleEnvironment sets the three variables, systemDateFormats() is called while
 * that object lives, and expectJapanese compares the result with fixed patterns. The same helper
 * checks japaneseDateFormats(), so both functions are held to one set of expectations. The
 * variables belong to the whole process, so each row must restore them before the next one starts.
 */
#include "platform/DateFormats.h"

#include <QDate>

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

// Stands in the global namespace, beside QString, so that googletest finds it by
// argument-dependent lookup.
void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}

namespace {

// Sets the locale variables for one test and puts back what was there before.
class LocaleEnvironment {
public:
    LocaleEnvironment(const char* all, const char* time, const char* lang) {
        set("LC_ALL", all);
        set("LC_TIME", time);
        set("LANG", lang);
    }
    ~LocaleEnvironment() {
        for (const Saved& saved : m_saved) {
            if (saved.value)
                qputenv(saved.name, *saved.value);
            else
                qunsetenv(saved.name);
        }
    }
    // A copy would restore the variables a second time, perhaps after another object had set them.
    LocaleEnvironment(const LocaleEnvironment&) = delete;
    LocaleEnvironment& operator=(const LocaleEnvironment&) = delete;

private:
    struct Saved {
        const char* name;
        std::optional<QByteArray> value;
    };

    // nullptr unsets the variable.
    void set(const char* name, const char* value) {
        // qgetenv gives an empty array for an unset variable as well as for an empty one, so the
        // separate check is what keeps the two apart for the destructor.
        m_saved.push_back({name, qEnvironmentVariableIsSet(name)
                                     ? std::optional<QByteArray>(qgetenv(name))
                                     : std::nullopt});
        // An empty string is set, not unset: the row with LC_ALL "" needs the variable present but
        // empty.
        if (value != nullptr)
            qputenv(name, value);
        else
            qunsetenv(name);
    }

    std::vector<Saved> m_saved;
};

void expectJapanese(const DateFormats& formats) {
    EXPECT_EQ(formats.shortDate, QStringLiteral("yyyy/MM/dd"));
    EXPECT_EQ(formats.time, QStringLiteral("H:mm:ss"));
    EXPECT_EQ(formats.longDate, QStringLiteral("yyyy年M月d日"));
    EXPECT_EQ(formats.shortTime, QStringLiteral("H:mm"));
    EXPECT_EQ(formats.locale.language(), QLocale::Japanese);
}

TEST(DateFormats, JapaneseFormatsWriteTheExampleDate) {
    const DateFormats formats = japaneseDateFormats();
    expectJapanese(formats);
    const QDate day(2002, 5, 20);
    EXPECT_EQ(formats.locale.toString(day, formats.shortDate), QStringLiteral("2002/05/20"));
    EXPECT_EQ(formats.locale.toString(QTime(9, 15), formats.time), QStringLiteral("9:15:00"));
    EXPECT_EQ(formats.locale.toString(day, formats.longDate), QStringLiteral("2002年5月20日"));
    EXPECT_EQ(formats.locale.toString(QTime(9, 15), formats.shortTime), QStringLiteral("9:15"));
}

// A name made from cron or ssh is the name the window makes on a Japanese desktop.
TEST(DateFormats, EveryLocaleGivesTheJapaneseFormats) {
    const struct {
        const char* all;
        const char* time;
        const char* lang;
    } rows[] = {
        {"ja_JP.UTF-8", nullptr, nullptr}, {"ja_JP.UTF-8", "C", "C"},
        {"ja_JP", nullptr, nullptr},       {"ja_JP.eucJP", nullptr, nullptr},
        {nullptr, "ja_JP.UTF-8", "C"},     {"", "ja_JP.UTF-8", "C"},
        {nullptr, nullptr, "ja_JP.UTF-8"}, {"C", nullptr, nullptr},
        {"C.UTF-8", nullptr, nullptr},     {"POSIX", nullptr, nullptr},
        {"C", "ja_JP.UTF-8", nullptr},     {"en_US.UTF-8", nullptr, nullptr},
        {"de_DE.UTF-8", nullptr, "de_DE"}, {nullptr, "en_GB.UTF-8", "en_GB.UTF-8"},
        {nullptr, nullptr, nullptr},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string("LC_ALL=") + (row.all ? row.all : "(unset)") +
                     " LC_TIME=" + (row.time ? row.time : "(unset)") +
                     " LANG=" + (row.lang ? row.lang : "(unset)"));
        // Must be a named object: a temporary would restore the variables before
        // systemDateFormats() runs.
        const LocaleEnvironment environment(row.all, row.time, row.lang);
        const DateFormats formats = systemDateFormats();
        expectJapanese(formats);
        EXPECT_EQ(formats.locale.toString(QDate(2026, 12, 25), formats.longDate),
                  QStringLiteral("2026年12月25日"));
    }
}

}  // namespace
