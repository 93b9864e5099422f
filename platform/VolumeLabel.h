#pragma once

#include <QString>

#include <optional>

// The label of the volume that holds folder (ISO 9660, UDF, FAT, exFAT, NTFS, ext4 and the
// others libblkid knows), read from its block device, else from /dev/disk/by-label where udev
// keeps it; none when the volume has no label or neither can be read.
std::optional<QString> volumeLabelOf(const QString& folder);
