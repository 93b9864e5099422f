/*
 * Reads the source volume's label and puts it, in a copy of the form values, where the typed media
 * name stood.
 */
#include "naming/MediaName.h"

std::optional<QString> mediaLabel(const FormValues& values, FileSystem& files) {
    if (!values.options.mediaFromLabel || values.sourceFolder.isEmpty()) return std::nullopt;
    return files.volumeLabel(values.sourceFolder);
}

FormValues withMediaName(FormValues values, const std::optional<QString>& label) {
    if (label && values.options.mediaFromLabel) values.media = *label;
    return values;
}
