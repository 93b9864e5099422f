#pragma once

#include <QString>

#include <optional>

// Why the run journals cannot be kept at folder, the journal store's default folder, before a
// command that reads or writes them starts; nothing when they can be tried. With neither
// XDG_STATE_HOME (an absolute path) nor HOME set, that folder would be made under "/"; a file
// standing where the folder or one of its parents should be would read as a denied access.
std::optional<QString> journalPlaceProblem(const QString& folder);
