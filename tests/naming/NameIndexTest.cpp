/*
 * Checks that file names are grouped by folded text and matched by exact spelling, letter case and
 * normalised form. The first tests walk the Unicode range and hold foldedEqual and foldedKey to
 * Qt's own case folding and NFC, then try chosen names. The later ones use those keys in a
 * FoldedTable that grows and in a NameIndex. A key is computed from a name first and then passed
 * along with that same name, so both must come from one text.
 */
#include "naming/FoldedName.h"
#include "naming/FoldedTable.h"
#include "naming/NameIndex.h"

#include <gtest/gtest.h>

#include <ostream>

// Stands in the global namespace beside QString because GoogleTest finds it by argument-dependent
// lookup; inside the unnamed namespace it would not be found, and failures would not show the name
// as quoted text.
void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}

using namespace Qt::Literals::StringLiterals;

namespace {

// Above U+FFFF the result is a surrogate pair, so the string holds two QChars for one character.
QString codePoint(char32_t c) {
    return QString::fromUcs4(&c, 1);
}

bool isSurrogate(char32_t c) {
    return c >= 0xD800 && c < 0xE000;
}

// The folding that names are grouped by must be Qt's own, for every character.
TEST(FoldedName, FoldsEveryCodePointAsQtDoes) {
    int mismatches = 0;
    for (char32_t c = 0; c <= 0x10FFFF; ++c) {
        if (isSurrogate(c)) continue;
        const QString text = codePoint(c);
        const QString folded = text.toCaseFolded();
        // The neighbour of U+D7FF is U+E000, as the surrogates between them are no characters of
        // their own.
        char32_t next = c + 1;
        while (isSurrogate(next)) ++next;
        const QString neighbour = codePoint(next);
        // Case pairs often lie side by side: U+0100 and U+0101 fold alike and must compare equal,
        // while "A" and "B" must not. This catches folding that joins too much as well as too
        // little.
        const bool same = folded == neighbour.toCaseFolded();
        if (!foldedEqual(text, folded) || foldedKey(text).hash != foldedKey(folded).hash ||
            foldedEqual(text, neighbour) != same) {
            // Counting goes on after the fifth failure, so the log stays short but the total below
            // is complete.
            if (++mismatches <= 5) ADD_FAILURE() << "U+" << std::hex << unsigned(c);
        }
    }
    EXPECT_EQ(mismatches, 0);
}

TEST(FoldedName, ComparesWholeNamesByTheirFoldedText) {
    struct Row {
        const char16_t* a;
        const char16_t* b;
        bool equal;
    };
    const Row rows[] = {
        {u"Report.TXT", u"report.txt", true},
        {u"ΣΊΣΥΦΟΣ.doc", u"σίσυφοσ.doc", true},
        {u"𐐀.txt", u"𐐨.txt", true},      // Deseret, outside the basic plane
        {u"Straße", u"STRASSE", false},  // simple folding: ß stays one letter
        {u"report.txt", u"report.txt ", false},
        {u"report", u"repor", false},
        {u"", u"", true},
        {u"写真.jpg", u"写真.JPG", true},
        {u"写真.jpg", u"写眞.jpg", false},
        // Letters that Qt folds beside kana, kanji and ASCII, which are folded inline.
        {u"写真ＡＢＣ_2002年.JPG", u"写真ａｂｃ_2002年.jpg", true},
        {u"\u212Aelvin.txt", u"kelvin.TXT", true},  // the Kelvin sign folds to "k"
    };
    for (const Row& row : rows) {
        const QString a = QString::fromUtf16(row.a);
        const QString b = QString::fromUtf16(row.b);
        SCOPED_TRACE(a.toStdString() + " / " + b.toStdString());
        EXPECT_EQ(foldedEqual(a, b), row.equal);
        // Checks the table's own expectation against Qt, so a wrong row cannot pass unnoticed.
        EXPECT_EQ(foldedEqual(a, b), a.toCaseFolded() == b.toCaseFolded());
        // Unequal names may share a hash, so only equal ones are held to it.
        if (row.equal) {
            EXPECT_EQ(foldedKey(a).hash, foldedKey(b).hash);
        }
    }
}

// A name is normalised only when one of its characters might change: those skipped must
// really be left alone by NFC.
TEST(FoldedName, SkipsNormalisingOnlyWhatNfcLeavesAlone) {
    int mismatches = 0;
    for (char32_t c = 0; c <= 0x10FFFF; ++c) {
        if (isSurrogate(c)) continue;
        const QString text = codePoint(c);
        if (foldedKey(text).mayNormalise) continue;
        const QString folded = text.toCaseFolded();
        const bool alone = folded.normalized(QString::NormalizationForm_C) == folded &&
                           QChar::combiningClass(QChar::toCaseFolded(c)) == 0;
        if (!alone && ++mismatches <= 5) ADD_FAILURE() << "U+" << std::hex << unsigned(c);
    }
    EXPECT_EQ(mismatches, 0);
    // The loop above would also pass if every character were flagged. These common names must be
    // skipped; half-width kana and full-width letters change only under the compatibility forms,
    // not under NFC.
    for (const char16_t* name : {u"report_2002年5月20日.txt", u"ｶﾀｶﾅ", u"ＡＢＣ.txt", u"naïve.txt"})
        EXPECT_FALSE(foldedKey(QString::fromUtf16(name)).mayNormalise);
}

TEST(FoldedName, NormalisedFormIsTheFoldedNfcTextWhereThatDiffers) {
    struct Row {
        const char16_t* name;
        const char16_t* form;  // nullptr: no form of its own
    };
    const Row rows[] = {
        {u"e\u0301.txt", u"\u00e9.txt"},
        {u"E\u0301.TXT", u"\u00e9.txt"},
        {u"\u00e9.txt", nullptr},
        {u"\u00c9.txt", nullptr},
        {u"\u304b\u3099", u"\u304c"},  // か and a combining voiced mark: が
        {u"\u304c", nullptr},
        {u"plain.txt", nullptr},
    };
    for (const Row& row : rows) {
        const QString name = QString::fromUtf16(row.name);
        SCOPED_TRACE(name.toStdString());
        const QString form = normalisedForm(name, foldedKey(name));
        // É.txt folds to é.txt, which is NFC already, so the result is null. E followed by U+0301
        // folds to two characters that compose to é, which gives a form.
        if (row.form == nullptr) {
            EXPECT_TRUE(form.isNull());
        } else {
            EXPECT_EQ(form, QString::fromUtf16(row.form));
        }
    }
}

TEST(FoldedTable, FindsEveryNameAddedAsItGrows) {
    QStringList names;
    FoldedTable table;
    // Turns an item number into its text. The list is captured by reference so that names appended
    // later are seen too.
    const auto nameOf = [&names](qsizetype item) { return QStringView(names[item]); };
    for (int i = 0; i < 5000; ++i) {
        const QString name = u"Name%1.TXT"_s.arg(i);
        // The result -1 means the name was new and was added under the item number given. The name
        // joins the list only after the call, so item i has no text yet while it is being added.
        ASSERT_EQ(table.findOrAdd(name, foldedKey(name), names.size(), nameOf), -1) << i;
        names << name;
    }
    for (int i = 0; i < 5000; i += 7) {
        const QString other = u"name%1.txt"_s.arg(i);
        EXPECT_EQ(table.find(other, foldedKey(other), nameOf), i);
        // The name is known already, so the stored item comes back and -5 must not be kept: nameOf
        // could not resolve it.
        EXPECT_EQ(table.findOrAdd(other, foldedKey(other), -5, nameOf), i);
    }
    const QString absent = u"name5000.txt"_s;
    EXPECT_EQ(table.find(absent, foldedKey(absent), nameOf), -1);
    // A table that nothing was added to must answer as well.
    EXPECT_EQ(FoldedTable().find(absent, foldedKey(absent), nameOf), -1);
}

TEST(NameIndex, MatchesExactCaseAndFormPartners) {
    NameIndex index;
    for (const char16_t* name :
         {u"Report.txt", u"report.TXT", u"e\u0301.txt", u"plain.txt", u"Notes.doc", u"\u00fc.doc"})
        index.add(QString::fromUtf16(name));
    struct Row {
        const char16_t* name;
        const char16_t* except;  // nullptr: the name itself
        // True for a name in the index even when it is also the one excepted, as the first row
        // shows.
        bool exact;
        // Another name has the same folded text but different letters: Report.txt meets
        // report.TXT.
        bool caseOnly;
        // Another name agrees only once both are normalised. E with U+0301 against the stored e
        // with U+0301 is a case partner, not a form partner.
        bool form;
    };
    const Row rows[] = {
        {u"Report.txt", nullptr, true, true, false},
        {u"REPORT.txt", nullptr, false, true, false},
        {u"plain.txt", nullptr, true, false, false},
        {u"new.txt", nullptr, false, false, false},
        // A rename's own current name is no partner.
        {u"notes.doc", u"Notes.doc", false, false, false},
        {u"notes.doc", nullptr, false, true, false},
        // NFC and NFD of one text, and with another letter case too.
        {u"\u00e9.txt", nullptr, false, false, true},
        {u"\u00c9.TXT", nullptr, false, false, true},
        {u"E\u0301.txt", nullptr, false, true, false},
        {u"u\u0308.doc", nullptr, false, false, true},
        {u"u\u0308.doc", u"\u00fc.doc", false, false, false},
    };
    for (const Row& row : rows) {
        const QString name = QString::fromUtf16(row.name);
        // Without an exception of its own, a row excepts the name it asks about, which leaves the
        // case and form partners to be found.
        const QString except = row.except ? QString::fromUtf16(row.except) : name;
        SCOPED_TRACE(name.toStdString() + " except " + except.toStdString());
        const NameMatch match = index.match(name, foldedKey(name), except);
        EXPECT_EQ(match.exact, row.exact);
        EXPECT_EQ(match.caseOnly, row.caseOnly);
        EXPECT_EQ(match.form, row.form);
    }
}

}  // namespace
