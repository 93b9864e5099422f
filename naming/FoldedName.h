#pragma once

#include <QString>
#include <QStringView>

// Names as a file system that ignores letter case compares them: equal when they are the
// same once case-folded as QString::toCaseFolded does it, one code point at a time. Neither
// the hash nor the comparison makes a folded copy.
struct FoldedKey {
    quint32 hash = 0;
    // Normalising the folded text to NFC may change it; false for most names, whose
    // characters NFC leaves alone (ASCII, kana, kanji, full-width forms).
    bool mayNormalise = false;
};

FoldedKey foldedKey(QStringView name);
bool foldedEqual(QStringView a, QStringView b);

// The folded name normalised to NFC where that changes it, else null: names that differ
// only in their form (composed or decomposed accents, say) share it.
QString normalisedForm(const QString& name, const FoldedKey& key);
