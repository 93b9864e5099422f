/*
 * Turns a comment into a list of pieces once, to be written out for any number of files. The
 * constructor scans from left to right, encodes literal text as it goes and marks where fields
 * stand, so expand only joins ready bytes with one file's values. uses answers from the same list
 * whether a value, such as a hash, is needed at all.
 */
#include "naming/CommentFields.h"

#include "platform/CodePage932.h"

#include <charconv>
#include <cstdio>

namespace {

QByteArray dateText(const LocalDateTime& time) {
    const QDate& d = time.date;
    const QTime& t = time.time;
    char text[32];
    const int length = std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", d.year(),
                                     d.month(), d.day(), t.hour(), t.minute(), t.second());
    return QByteArray(text, length);
}

QByteArray sizeText(qint64 size) {
    // A qint64 takes at most 20 characters, sign included. to_chars writes no terminator, so the
    // length comes from its end pointer.
    char text[24];
    return QByteArray(text, std::to_chars(text, text + sizeof text, size).ptr - text);
}

}  // namespace

CommentTemplate::CommentTemplate(QStringView comment) {
    qsizetype plain = 0;  // where the text not yet added begins
    for (qsizetype i = 0; i < comment.size(); ++i) {
        const QChar c = comment[i];
        if (c != u'{' && c != u'}') continue;
        if (i + 1 < comment.size() && comment[i + 1] == c) {
            // The first brace goes out with the text before it and the second is skipped: in
            // "a{{b", i is 1, "a{" is added and plain becomes 3.
            addText(comment.sliced(plain, i + 1 - plain));
            plain = ++i + 1;
            continue;
        }
        if (c == u'}') continue;
        const qsizetype close = comment.indexOf(u'}', i + 1);
        const qsizetype nextOpen = comment.indexOf(u'{', i + 1);
        // With no close, or another open before it, this brace is plain text: in "{x{名前}" the scan
        // goes on and finds the field at the second brace.
        if (close < 0 || (nextOpen >= 0 && nextOpen < close)) continue;
        const QStringView typed = comment.sliced(i, close + 1 - i);
        const FieldSpelling* known = nullptr;
        for (const FieldSpelling& spelling : kCommentFields)
            if (spelling.text == typed) known = &spelling;
        if (known == nullptr) {
            // plain stays where it was, so the braces and their content go out with the next text
            // added.
            m_unknownField = true;
            i = close;
            continue;
        }
        addText(comment.sliced(plain, i - plain));
        m_pieces.push_back({{}, true, known->field});
        plain = close + 1;
        i = close;
    }
    addText(comment.sliced(plain));
    addText(u"\r\n");
}

void CommentTemplate::addText(QStringView text) {
    if (text.isEmpty()) return;
    // Text around a doubled brace joins the piece before it; only a field makes the next text
    // start a new one.
    if (!m_pieces.empty() && !m_pieces.back().isField)
        m_pieces.back().text += codepage932::encode(text);
    else
        m_pieces.push_back({codepage932::encode(text)});
}

bool CommentTemplate::uses(CommentField field) const {
    for (const Piece& piece : m_pieces)
        if (piece.isField && piece.field == field) return true;
    return false;
}

QByteArray CommentTemplate::expand(const FieldValues& values) const {
    QByteArray bytes;
    for (const Piece& piece : m_pieces) {
        if (!piece.isField) {
            bytes += piece.text;
            continue;
        }
        switch (piece.field) {
            case CommentField::Name:
                bytes += codepage932::encodePercent(values.name);
                break;
            case CommentField::Path:
                bytes += codepage932::encodePercent(values.path);
                break;
            case CommentField::Media:
                bytes += codepage932::encodePercent(values.media);
                break;
            case CommentField::Size:
                bytes += sizeText(values.size);
                break;
            case CommentField::Modified:
                bytes += dateText(values.modified);
                break;
            case CommentField::Sha256:
                bytes += values.sha256;
                break;
        }
    }
    return bytes;
}
