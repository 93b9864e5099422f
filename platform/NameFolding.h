#pragma once

#include <QByteArray>

// Whether the file system of the folder at path takes names that differ only in letter case
// (or Unicode form) for one name: a FAT, exFAT or NTFS volume, an ext4, f2fs or tmpfs folder
// with casefolding, or any other folder where an entry is found under its name with the
// letter case swapped. Reads only; false when nothing tells.
bool foldsNames(const QByteArray& path);
