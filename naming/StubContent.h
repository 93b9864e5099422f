#pragma once

#include "naming/CommentFields.h"
#include "naming/SourceListing.h"

#include <QByteArray>
#include <QString>

#include <memory>

// What a dummy holds: the comment alone, the same bytes in every stub, or with
// コメントに差し込み項目を使う the comment with each file's own values in its fields.
class StubContent {
public:
    StubContent() = default;
    // Implicit: the same bytes in every stub, as a dummy holds without fields.
    StubContent(QByteArray shared);  // NOLINT(google-explicit-constructor)
    StubContent(const char* shared) : StubContent(QByteArray(shared)) {}  // NOLINT
    // The comment with its fields, media being the media name in use.
    StubContent(const QString& comment, const QString& media);

    bool perFile() const { return m_fields != nullptr; }
    // The stubs hold a hash of their files, which only reading each whole gives.
    bool needsHash() const { return m_fields && m_fields->uses(CommentField::Sha256); }
    bool hasUnknownField() const { return m_fields && m_fields->hasUnknownField(); }

    // The bytes of file's stub; sha256 is the file's hash in lower-case hex where needsHash.
    QByteArray bytesOf(const ListedFile& file, const QByteArray& sha256 = {}) const;
    // Their length, known without the hash.
    qsizetype sizeOf(const ListedFile& file) const;

    friend bool operator==(const StubContent& a, const StubContent& b) {
        return a.perFile() == b.perFile() && a.m_shared == b.m_shared &&
               a.m_comment == b.m_comment && a.m_media == b.m_media;
    }

private:
    QByteArray m_shared;
    QString m_comment;
    QString m_media;
    std::shared_ptr<const CommentTemplate> m_fields;  // shared by the copies a plan makes
};

// The comment alone (DummyContent), or with fields the comment read for them; media is the
// media name in use.
StubContent stubContent(const QString& comment, const QString& media, bool fields);
