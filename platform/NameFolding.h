#pragma once

#include <QByteArray>

// Whether the file system of the folder at path takes names that differ only in letter case
// (or Unicode form) for one name: a FAT, exFAT or NTFS volume, an ext4, f2fs or tmpfs folder
// with casefolding, or any other folder where an entry is found under its name with the
// letter case swapped. Reads only; false when nothing tells.
bool foldsNames(const QByteArray& path);

// The same for the folder open at folderFd, whose file system statfs described as fsType,
// probing with entry, one of its names that holds an ASCII letter (null when none does).
bool foldsNamesAt(int folderFd, unsigned long fsType, const char* entry);

// Whether a name can probe a folder: one with an ASCII letter, among the first few read.
bool canProbeWith(const char* name);
inline constexpr int kProbedEntries = 64;
