#pragma once

#include "tests/support/RecordingFileSystem.h"

// The real file system, with every folder on a volume of the label a test gives: none until
// it gives one.
class LabelledFileSystem : public RecordingFileSystem {
public:
    std::optional<QString> volumeLabel(const QString&) override { return label; }
    std::optional<QString> label;
};
