#pragma once

// Whether the folder open at folderFd takes names that differ only in letter case (or Unicode
// form) for one name: a FAT, exFAT or NTFS volume (fsType, from statfs), an ext4, f2fs or
// tmpfs folder with casefolding, or any other folder where entry, one of its names, is found
// with the letter case swapped. Reads only; false when nothing tells. entry may be null.
bool foldsNamesAt(int folderFd, unsigned long fsType, const char* entry);

// Whether a name can serve as the entry above: one with an ASCII letter, among the first
// kProbedEntries read.
bool canProbeWith(const char* name);
inline constexpr int kProbedEntries = 64;
