#pragma once

#include "platform/FileSystem.h"

#include <QString>

#include <algorithm>

// What the plan and the run both hold a target name to.

// No dummy is ever this big: a larger file at a target name is not one to replace.
inline constexpr qint64 kLargestReplaced = qint64(16) << 20;

// A composed name must be one file name in its folder, never a way out of it.
inline bool isSingleFileName(const QString& name) {
    if (name.isEmpty() || name == u"." || name == u"..") return false;
    // One pass, as every target of a run is held to this.
    return std::none_of(name.cbegin(), name.cend(),
                        [](QChar c) { return c == kFolderSeparator || c.isNull(); });
}
