#pragma once

#include "naming/NameOptions.h"

#include <QLatin1StringView>
#include <QString>

#include <cstddef>

// What the batch plan expects for one listed file. When several apply, the first of this
// order wins: Refused, Unchanged (a rename to the file's own name, or to its own text, which
// changes nothing and so clashes with nothing), TooLong, Exists, Merges, Chain, Replaces,
// Unchanged (a dummy already there), CaseClash, FormClash, Hidden, UnknownField, Ok. A name
// that cannot be stored comes first; then the names that clash, with the destination or among
// themselves; then what the file system holds at the name; last what is only worth a look. Of
// several rows that give one name, the first is judged as if alone and the others merge into
// it, or are Exists with it when its name is taken. A run skips Refused, TooLong, Exists and
// Merges rows, and runs all others; PlanRow::runs says which. Names equal but for letter case
// or Unicode form are one name where the destination's file system folds them (they merge, or
// find the entry spelt otherwise), and two names elsewhere (CaseClash or FormClash: written,
// but they collide on FAT or Windows).
enum class Verdict {
    Ok,         // written (dummy) or renamed
    Unchanged,  // renamed to its own name or text, or a dummy whose bytes are already there
    Replaces,   // an existing regular file with other bytes is replaced; undo restores it
    Merges,     // an earlier listed file gives this exact name, and only that one runs
    // The name is taken and stays so: by something that is not a listed file renamed away
    // first (in a rename, also by one that is skipped, keeps its name or waits in a cycle),
    // or, for a dummy, by a folder, link, pipe, device or file over 16 MiB, or by anything at
    // all in the source folder.
    Exists,
    Chain,  // the name is another listed file's, which is renamed away first
    // Not one file name in its folder, the file could not be looked at, or its name reads
    // neither as UTF-8 nor as code page 932 (the target is then empty)
    Refused,
    TooLong,  // longer in UTF-8 bytes than the destination's file system stores
    Hidden,   // begins with "." although the listed file does not: out of view
    // Differs from another target or destination entry only in letter case, on a destination
    // that keeps such names apart; the row runs. A rename's own current name does not count,
    // here or for FormClash.
    CaseClash,
    // The same text as another target or entry once case-folded and normalised to NFC, but
    // not the same once only case-folded: composed and decomposed accents, say.
    FormClash,
    // Written, but the comment names between braces something that is no field, which stays
    // as typed in the stub.
    UnknownField,
};

inline constexpr std::size_t kVerdictCount = std::size_t(Verdict::UnknownField) + 1;

// A stable ASCII code for front ends that print or parse plans: "ok", "too-long", ...
QLatin1StringView verdictCode(Verdict verdict);

// The Japanese label shown to the user; mode is Dummy or Rename.
QString verdictLabel(Verdict verdict, NameMode mode);
