#pragma once

#include "form/FormValues.h"
#include "platform/FileSystem.h"

#include <QString>

#include <optional>

// The source's volume label when the values take the media name from it, else none. Read
// once for each run, plan and preview: the next disc may be in the drive by then.
std::optional<QString> mediaLabel(const FormValues& values, FileSystem& files);

// values with label, where there is one and they still ask for it, as their media name in
// place of the typed one.
FormValues withMediaName(FormValues values, const std::optional<QString>& label);
