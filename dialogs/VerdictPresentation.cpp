/*
 * Maps each verdict on a planned file to what the user sees: a colour, a round mark in that colour
 * and a sentence in Japanese. The functions keep no state. The colour and sentence come from
 * separate switches over the same enumeration, so a new verdict needs a case in both.
 */
#include "dialogs/VerdictPresentation.h"

#include <QPainter>
#include <QPixmap>

QColor verdictColour(Verdict verdict) {
    switch (verdict) {
        case Verdict::Ok:
            return QColor(0x1b, 0x5e, 0x20);
        case Verdict::Unchanged:
            return QColor(0x61, 0x61, 0x61);
        case Verdict::Replaces:
            return QColor(0xbf, 0x36, 0x0c);
        case Verdict::Merges:
            return QColor(0x8e, 0x24, 0xaa);
        case Verdict::Exists:
            return QColor(0xb7, 0x1c, 0x1c);
        case Verdict::Chain:
            return QColor(0x15, 0x65, 0xc0);
        case Verdict::Refused:
            return QColor(0x4e, 0x34, 0x2e);
        case Verdict::TooLong:
            return QColor(0xc2, 0x18, 0x5b);
        case Verdict::Hidden:
            return QColor(0x5f, 0x5e, 0x00);
        case Verdict::CaseClash:
            return QColor(0x00, 0x69, 0x5c);
        case Verdict::FormClash:
            return QColor(0x7a, 0x5c, 0x00);
        case Verdict::UnknownField:
            return QColor(0x6d, 0x4c, 0x41);
    }
    // Reached only by a value outside the cases above; the colour returned is then an invalid
    // QColor. The switch has no default, which lets a compiler warn about an enumerator left out.
    return {};
}

QIcon verdictMark(Verdict verdict) {
    QPixmap picture(10, 10);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(verdictColour(verdict));
    // A circle 8 across in a picture of 10 leaves a clear pixel all round, so its smoothed edge is
    // not cut off.
    painter.drawEllipse(QRectF(1, 1, 8, 8));
    // The painter has to let go of the pixmap before the icon takes a copy of it.
    painter.end();
    return QIcon(picture);
}

QColor skippedRowTint() {
    return QColor(0xfd, 0xe4, 0xe4);
}

// Only Ok and Unchanged read differently by mode, and any mode but Rename gets the dummy-file
// wording. Unchanged, for example, tells a rename that the name stays as it is, and a dummy run
// that a file with the same content is already there.
QString verdictExplanation(Verdict verdict, NameMode mode) {
    const bool rename = mode == NameMode::Rename;
    switch (verdict) {
        case Verdict::Ok:
            return rename ? QStringLiteral("この名前にリネームします")
                          : QStringLiteral("この名前でダミーファイルを作成します");
        case Verdict::Unchanged:
            return rename ? QStringLiteral("名前は変わりません")
                          : QStringLiteral("同じ内容のダミーファイルがすでにあります");
        case Verdict::Replaces:
            return QStringLiteral("保存先にある同じ名前のファイルを置き換えます（元に戻せます）");
        case Verdict::Merges:
            return QStringLiteral(
                "ほかのファイルと同じ名前になります。最初の 1 件だけを実行します");
        case Verdict::Exists:
            return QStringLiteral("新しい名前はほかのファイルやフォルダに使われています");
        case Verdict::Chain:
            return QStringLiteral("新しい名前を使っているファイルを先にリネームしてから実行します");
        case Verdict::Refused:
            return QStringLiteral("ファイル名に使えない名前です");
        case Verdict::TooLong:
            return QStringLiteral("新しい名前が長すぎます");
        case Verdict::Hidden:
            return QStringLiteral("名前が「.」で始まるため隠しファイルになります");
        case Verdict::CaseClash:
            return QStringLiteral(
                "大文字と小文字だけが違う名前があります。作成しますが、Windows や FAT の"
                "ドライブでは同じ名前としてぶつかります");
        case Verdict::FormClash:
            return QStringLiteral(
                "濁点などの合成の違いだけで同じになる名前があります。作成しますが、"
                "Windows や FAT のドライブでは同じ名前としてぶつかります");
        case Verdict::UnknownField:
            return QStringLiteral(
                "コメントに不明な差し込み項目があります。作成しますが、その部分は入力した"
                "とおりに書き込まれます");
    }
    return {};
}
