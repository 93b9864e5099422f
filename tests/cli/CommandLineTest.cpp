/*
 * Checks parseCommandLine and usageText by calling them directly, without starting the program.
 * Each parser test walks a table of argument lists: the first three tests expect a value and
 * compare its fields, the fourth expects none and looks for the offending word in the error text.
 * A row is one independent parse with its own error string. The help test measures lines in
 * terminal columns, because a plain character count would be too low for Japanese text.
 */
#include "cli/CommandLine.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace Qt::StringLiterals;

// Cuts at every single space, so an argument that itself holds a space cannot be written this way;
// the later tables use QStringList instead. The empty string is handled apart because
// QString::split would give one empty argument for it, not an empty list.
QStringList split(const char* arguments) {
    if (*arguments == '\0') return {};
    return QString::fromUtf8(arguments).split(u' ');
}

TEST(CommandLine, ShortFlagsLongFlagsAndTheEndOfOptions) {
    const struct {
        const char* arguments;
        bool dryRun, quiet, verbose, help, version;
    } rows[] = {
        {"-n", true, false, false, false, false},
        {"--dry-run -q", true, true, false, false, false},
        {"-nq", true, true, false, false, false},
        {"-v", false, false, true, false, false},
        {"--verbose --source s", false, false, true, false, false},
        {"-h", false, false, false, true, false},
        {"-V", false, false, false, false, true},
        {"--version", false, false, false, false, true},
        {"-n --", true, false, false, false, false},
        // Help is help, whatever else was given.
        {"--undo x --source s -h", false, false, false, true, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.arguments);
        QString error;
        const std::optional<CommandLine> line = parseCommandLine(split(row.arguments), &error);
        // Ends the whole test at the first row that does not parse, since the lines below
        // dereference the optional.
        ASSERT_TRUE(line) << error.toStdString();
        EXPECT_EQ(line->dryRun, row.dryRun);
        EXPECT_EQ(line->quiet, row.quiet);
        EXPECT_EQ(line->verbose, row.verbose);
        EXPECT_EQ(line->help, row.help);
        EXPECT_EQ(line->version, row.version);
    }
}

TEST(CommandLine, UndoTakesAnIdThatIsNoOption) {
    // An empty id stands for a bare --undo. In the row "--undo -q" the second word is a flag and
    // not an id, so undoId stays empty and quiet is set.
    const struct {
        QStringList arguments;
        QString id;
        bool quiet;
    } rows[] = {
        {{u"--undo"_s}, {}, false},
        {{u"--undo"_s, u"20261222-193804-996"_s}, u"20261222-193804-996"_s, false},
        {{u"--undo=20261222-193804-996"_s}, u"20261222-193804-996"_s, false},
        {{u"--undo"_s, u"-q"_s}, {}, true},
        {{u"-q"_s, u"--undo"_s, u"x"_s}, u"x"_s, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.arguments.join(u' ').toStdString());
        QString error;
        const std::optional<CommandLine> line = parseCommandLine(row.arguments, &error);
        ASSERT_TRUE(line) << error.toStdString();
        EXPECT_TRUE(line->undo);
        EXPECT_EQ(line->undoId, row.id);
        EXPECT_EQ(line->quiet, row.quiet);
    }
}

TEST(CommandLine, ADryRunTakesItsFormatAndAPresetItsName) {
    // The optionals keep "not given" apart from "given but empty": "--preset=" must yield an
    // engaged optional holding an empty string, which does not equal nullopt.
    const struct {
        QStringList arguments;
        std::optional<PlanFormat> format;
        std::optional<QString> preset;
    } rows[] = {
        {{u"-n"_s}, std::nullopt, std::nullopt},
        {{u"-n"_s, u"--format"_s, u"csv"_s}, PlanFormat::Csv, std::nullopt},
        {{u"--format=tsv"_s, u"-n"_s}, PlanFormat::Tsv, std::nullopt},
        {{u"--preset"_s, u"写真 DVD"_s}, std::nullopt, u"写真 DVD"_s},
        {{u"--preset="_s, u"-n"_s}, std::nullopt, QString()},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.arguments.join(u' ').toStdString());
        QString error;
        const std::optional<CommandLine> line = parseCommandLine(row.arguments, &error);
        ASSERT_TRUE(line) << error.toStdString();
        EXPECT_EQ(line->format, row.format);
        EXPECT_EQ(line->preset, row.preset);
    }
}

TEST(CommandLine, BadUsageIsNamed) {
    const struct {
        QStringList arguments;
        const char* named;  // a part of the error
    } rows[] = {
        // An unset variable is no request for the newest run.
        {{u"--undo"_s, u""_s}, "--undo"},
        {{u"--undo="_s}, "--undo"},
        // What the command does not use is refused rather than ignored.
        {{u"--undo"_s, u"--source"_s, u"s"_s}, "--source"},
        {{u"--undo"_s, u"x"_s, u"--mode"_s, u"rename"_s}, "--mode"},
        {{u"--history"_s, u"--destination"_s, u"d"_s}, "--destination"},
        {{u"--history"_s, u"--settings"_s, u"f"_s}, "--settings"},
        {{u"--history"_s, u"-q"_s}, "--quiet"},
        {{u"--undo"_s, u"-v"_s}, "--verbose"},
        {{u"--history"_s, u"-n"_s}, "--dry-run"},
        {{u"-q"_s, u"-v"_s}, "--verbose"},
        {{u"-x"_s}, "-x"},
        {{u"-nx"_s}, "-x"},
        {{u"--dry-run=yes"_s}, "--dry-run"},
        {{u"--colour"_s}, "--colour"},
        {{u"stray"_s}, "stray"},
        {{u"-"_s}, "-"},
        {{u"--"_s, u"--history"_s}, "--history"},
        {{u"--source"_s}, "--source"},
        {{u"--mode"_s, u"copy"_s}, "copy"},
        {{u"-n"_s, u"--format"_s, u"json"_s}, "json"},
        {{u"--format=csv"_s}, "--dry-run"},
        {{u"--history"_s, u"--preset"_s, u"p"_s}, "--preset"},
        {{u"--preset"_s}, "--preset"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.arguments.join(u' ').toStdString());
        QString error;
        EXPECT_FALSE(parseCommandLine(row.arguments, &error));
        // Only a part of the message is compared, so its wording may change as long as the option
        // or value stays in it. A short flag may be named by its long form: -q after --history
        // must give "--quiet".
        EXPECT_TRUE(error.contains(QString::fromUtf8(row.named))) << error.toStdString();
    }
}

// Columns of a terminal: the ideographs and full-width forms of the help text take two.
int columns(QStringView line) {
    int width = 0;
    for (const QChar c : line) {
        // This is a UTF-16 unit, not a whole character. The two halves of a surrogate pair lie in
        // none of the ranges below, so such a character counts 1 + 1 = 2.
        const char16_t unit = c.unicode();
        const bool wide =
            (unit >= 0x1100 && unit <= 0x115F) || (unit >= 0x2E80 && unit <= 0xA4CF) ||
            (unit >= 0xAC00 && unit <= 0xD7A3) || (unit >= 0xF900 && unit <= 0xFAFF) ||
            (unit >= 0xFE30 && unit <= 0xFE4F) || (unit >= 0xFF00 && unit <= 0xFF60) ||
            (unit >= 0xFFE0 && unit <= 0xFFE6);
        width += wide ? 2 : 1;
    }
    return width;
}

TEST(CommandLine, HelpLinesFitEightyColumns) {
    // Tests the ruler before it is used: three wide characters and the three narrow ones of ": a"
    // make 3 * 2 + 3 = 9.
    EXPECT_EQ(columns(u"使い方: a"), 9);
    const QStringList lines = usageText().split(u'\n');
    // Without this bound an empty help text would pass, as its one empty line is 0 columns wide.
    ASSERT_GT(lines.size(), 10);
    for (const QString& line : lines) EXPECT_LE(columns(line), 80) << line.toStdString();
}

}  // namespace
