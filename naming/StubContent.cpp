/*
 * Builds the bytes of a stub, either one shared array or a comment template expanded with a file's
 * values. Whether m_fields is set decides between the two in both bytesOf and sizeOf.
 */
#include "naming/StubContent.h"

#include "naming/NameComposition.h"

namespace {

// Stands for a hash not read yet: a hash is always this long.
const QByteArray kHashPlaceholder(64, '0');

}  // namespace

StubContent::StubContent(QByteArray shared) : m_shared(std::move(shared)) {}

StubContent::StubContent(const QString& comment, const QString& media)
    : m_comment(comment), m_media(media), m_fields(std::make_shared<CommentTemplate>(comment)) {}

QByteArray StubContent::bytesOf(const ListedFile& file, const QByteArray& sha256) const {
    if (!m_fields) return m_shared;
    FieldValues values;
    values.name = file.text;
    values.path = file.folder + file.text;
    values.media = m_media;
    // Without details, size and modified keep the defaults of FieldValues.
    if (file.details) {
        values.size = file.details->length;
        values.modified = file.details->lastModified;
    }
    values.sha256 = sha256;
    return m_fields->expand(values);
}

qsizetype StubContent::sizeOf(const ListedFile& file) const {
    if (!m_fields) return m_shared.size();
    // Expands the whole comment to measure it; 64 placeholder characters take the room of 32 hash
    // bytes in hex.
    return bytesOf(file, needsHash() ? kHashPlaceholder : QByteArray()).size();
}

StubContent stubContent(const QString& comment, const QString& media, bool fields) {
    if (!fields) return DummyContent(comment);
    return StubContent(comment, media);
}
