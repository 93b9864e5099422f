/*
 * Gathers the outcomes of one run and turns them into its closing message. Failures and skips each
 * raise their own counter and share one list of problems; replacements raise the counter of
 * finished files and go into a second list. closingMessage then reads the counters and both lists,
 * so it belongs after the last row has been reported. Entries pass through shown on their way into
 * a list, so the lists hold printable text and not the raw names.
 */
#include "naming/BatchReport.h"

#include "platform/FileNameText.h"

namespace {

// A name that is not UTF-8 shows its bytes, which a message box cannot show otherwise.
QString shown(const QString& entry) {
    return QString::fromUtf8(filenametext::toPrintable(entry));
}

// There is no default label, so a compiler that checks switches over enumerations can point out a
// Refusal that has no words yet. The empty string at the end is reached only by a value outside
// the enumeration.
QString refusalReason(BatchReport::Refusal refusal) {
    switch (refusal) {
        case BatchReport::Refusal::InvalidName:
            return QStringLiteral("ファイル名に使えない名前です");
        case BatchReport::Refusal::WouldReplaceSource:
            return QStringLiteral("作成元フォルダに同じ名前のファイルがあります");
        case BatchReport::Refusal::NoDestination:
            return QStringLiteral("保存先フォルダが指定されていません");
        case BatchReport::Refusal::SameTarget:
            return QStringLiteral("ほかのファイルと同じ名前になります");
        case BatchReport::Refusal::TargetIsFolder:
            return QStringLiteral("同じ名前のフォルダがあります");
        case BatchReport::Refusal::TargetIsLink:
            return QStringLiteral("同じ名前のリンクがあります");
        case BatchReport::Refusal::TargetIsSpecial:
            return QStringLiteral("同じ名前の特殊なファイル（パイプなど）があります");
        case BatchReport::Refusal::TargetTooLarge:
            return QStringLiteral("同じ名前の大きなファイル（16 MB超）は置き換えません");
        case BatchReport::Refusal::SourceNotRegular:
            return QStringLiteral("通常のファイルではなくなっています");
        case BatchReport::Refusal::UnreadableName:
            return QStringLiteral("ファイル名の文字コードを読めません");
        case BatchReport::Refusal::TargetTaken:
            return QStringLiteral("新しい名前はほかのファイルやフォルダに使われています");
        case BatchReport::Refusal::NameTooLong:
            return QStringLiteral("新しい名前が長すぎます");
        case BatchReport::Refusal::ChangedSincePlan:
            return QStringLiteral("一覧で確認した後に変更されています");
        case BatchReport::Refusal::ChangedDuringRun:
            return QStringLiteral("実行中に変更されています");
        case BatchReport::Refusal::NotRecorded:
            return QStringLiteral("実行の記録を書き込めません");
    }
    return {};
}

}  // namespace

// systemText is used for Other alone; with any other error it is ignored, so a caller may pass it
// without looking at the kind first. None gives an empty string.
QString BatchReport::reason(FileError error, const QString& systemText) {
    switch (error) {
        case FileError::None:
            return {};
        case FileError::NotFound:
            return QStringLiteral("ファイルまたはフォルダが見つかりません");
        case FileError::AccessDenied:
            return QStringLiteral("アクセスが拒否されました");
        case FileError::AlreadyExists:
            return QStringLiteral("同じ名前のファイルがあります");
        case FileError::NoSpace:
            return QStringLiteral("ディスクの空き容量が足りません");
        case FileError::NameTooLong:
            return QStringLiteral("ファイル名が長すぎます");
        case FileError::NotAFolder:
            return QStringLiteral("フォルダではありません");
        case FileError::IsALink:
            return QStringLiteral("同じ名前のリンクがあります");
        case FileError::NotARegularFile:
            return QStringLiteral("通常のファイルではありません");
        case FileError::TooLarge:
            return QStringLiteral("ファイルが大きすぎます");
        case FileError::NotEmpty:
            return QStringLiteral("フォルダが空ではありません");
        case FileError::Other:
            return systemText.isEmpty()
                       ? QStringLiteral("処理できませんでした")
                       : QStringLiteral("処理できませんでした（%1）").arg(systemText);
    }
    return {};
}

void BatchReport::addFailed(const QString& entry, FileError error, const QString& systemText) {
    ++m_failed;
    m_problems.add(shown(entry), reason(error, systemText));
}

void BatchReport::addSkipped(const QString& entry, Refusal refusal) {
    ++m_skipped;
    m_problems.add(shown(entry), refusalReason(refusal));
}

// Adds one skip, for the entry at which the journal failed. The rows after it are not counted at
// all, so the three counts can add up to less than the listing; the flag makes closingMessage say
// so.
void BatchReport::stopUnrecorded(const QString& entry) {
    m_stoppedUnrecorded = true;
    addSkipped(entry, Refusal::NotRecorded);
}

void BatchReport::addReplaced(const QString& entry) {
    // A replaced file counts as done too, so replaced() is a part of done() and must not be added
    // to it.
    ++m_done;
    m_replacedNames.add(shown(entry), QStringLiteral("置き換え"));
}

MessageRequest BatchReport::closingMessage(NameMode mode) const {
    const bool dummy = mode == NameMode::Dummy;
    const QString title = dummy ? QStringLiteral("作成完了") : QStringLiteral("リネーム");
    if (m_failed == 0 && m_skipped == 0) {
        MessageRequest done{
            dummy ? QStringLiteral("ダミー作成完了！") : QStringLiteral("リネーム完了！"),
            MessageButtons::Ok, MessageIcon::Information, title};
        done.details = m_replacedNames.lines();
        return done;
    }
    QString lead =
        (dummy ? QStringLiteral("ダミー作成を終えましたが、処理できないファイルがありました。")
               : QStringLiteral("リネームを終えましたが、処理できないファイルがありました。")) +
        QStringLiteral("\n\n完了 %1 件、失敗 %2 件、スキップ %3 件\n")
            .arg(countText(m_done), countText(m_failed), countText(m_skipped));
    // With 10 files done, 3 of them by replacing, the message says 完了 10 件 and this line then
    // names the 3 as part of the 10.
    if (replaced() > 0)
        lead += QStringLiteral("（完了のうち置き換え %1 件）\n").arg(countText(replaced()));
    const QString notes =
        m_stoppedUnrecorded
            ? QStringLiteral(
                  "\n\n実行の記録を書き込めなくなったため、残りのファイルは処理していません。")
            : QString();
    MessageRequest warning{{}, MessageButtons::Ok, MessageIcon::Warning, title};
    // fill comes first and puts the problems into the message; the replaced names are then
    // appended to its details, so the problems stand above them.
    m_problems.fill(warning, lead, notes);
    warning.details += m_replacedNames.lines();
    return warning;
}
