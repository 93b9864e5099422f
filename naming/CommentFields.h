#pragma once

#include "platform/FileSystem.h"

#include <QByteArray>
#include <QString>
#include <QStringView>

#include <array>
#include <vector>

// What a field of the comment stands for, for each file its stub is written for.
enum class CommentField { Name, Path, Media, Size, Modified, Sha256 };

struct FieldSpelling {
    CommentField field;
    QStringView text;  // as typed in the comment, braces included
};

// Every field, in the order the comment box's menu offers them.
inline constexpr std::array<FieldSpelling, 6> kCommentFields{{
    {CommentField::Name, u"{名前}"},
    {CommentField::Path, u"{パス}"},
    {CommentField::Media, u"{媒体名}"},
    {CommentField::Size, u"{サイズ}"},
    {CommentField::Modified, u"{日時}"},
    {CommentField::Sha256, u"{SHA-256}"},
}};

// One file's values of the fields.
struct FieldValues {
    QString name;
    QString path;  // relative to the source folder
    QString media;
    qint64 size = 0;
    LocalDateTime modified;
    QByteArray sha256;  // lower-case hex
};

// A comment read for its fields: "{名前}" and the others are replaced by the file's values,
// "{{" and "}}" give one brace, and anything else between braces stays as typed.
class CommentTemplate {
public:
    explicit CommentTemplate(QStringView comment);

    bool uses(CommentField field) const;
    // The comment names, between braces, something that is no field.
    bool hasUnknownField() const { return m_unknownField; }

    // The stub's bytes: the comment's own text in code page 932 with "?" for what it cannot
    // hold, each value percent-encoded where it cannot (codepage932::encodePercent), then CR LF.
    QByteArray expand(const FieldValues& values) const;

private:
    struct Piece {
        QByteArray text;  // encoded already; used when the piece is no field
        bool isField = false;
        CommentField field = CommentField::Name;
    };
    void addText(QStringView text);

    std::vector<Piece> m_pieces;
    bool m_unknownField = false;
};
