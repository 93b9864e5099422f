#include "cli/StoppedRunMessages.h"

#include "naming/NameListing.h"

MessageAnswer StoppedRunMessages::show(const MessageRequest& request) {
    const TerminalProgress::Reached& reached = m_progress.reached();
    // Only the closing message follows the progress window.
    if (m_events.caughtSignal() == 0 || !reached.shown) return m_messages.show(request);
    const QString headline = QStringLiteral("%1を中止しました（未処理 %2 件）。")
                                 .arg(modeWords(m_mode))
                                 .arg(countText(reached.total - reached.processed));
    // A run with problems already gives its counts and the files after its headline; one
    // without any gives only its headline.
    const qsizetype body = request.text.indexOf(u"\n\n");
    const QString rest = request.icon != MessageIcon::Information && body >= 0
                             ? request.text.mid(body)
                             : QStringLiteral("\n\n完了 %1 件、失敗 0 件、スキップ 0 件")
                                   .arg(countText(reached.processed));
    return m_messages.show(
        {headline + rest, MessageButtons::Ok, MessageIcon::Warning, request.title});
}
