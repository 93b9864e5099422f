/*
 * Maps each verdict to two texts: a fixed ASCII code for programs and a Japanese label for the
 * user. The code depends on the verdict alone, while the label may also depend on the mode.
 * PlanCsv writes both, in separate columns of a record.
 */
#include "naming/PlanVerdict.h"

QLatin1StringView verdictCode(Verdict verdict) {
    // Without a default case, a compiler that checks switches over enums can point out a newly
    // added verdict that has no code here.
    switch (verdict) {
        case Verdict::Ok:
            return QLatin1StringView("ok");
        case Verdict::Unchanged:
            return QLatin1StringView("unchanged");
        case Verdict::Replaces:
            return QLatin1StringView("replaces");
        case Verdict::Merges:
            return QLatin1StringView("merges");
        case Verdict::Exists:
            return QLatin1StringView("exists");
        case Verdict::Chain:
            return QLatin1StringView("chain");
        case Verdict::Refused:
            return QLatin1StringView("refused");
        case Verdict::TooLong:
            return QLatin1StringView("too-long");
        case Verdict::Hidden:
            return QLatin1StringView("hidden");
        case Verdict::CaseClash:
            return QLatin1StringView("case-clash");
        case Verdict::FormClash:
            return QLatin1StringView("form-clash");
        case Verdict::UnknownField:
            return QLatin1StringView("unknown-field");
    }
    // Reached only by a value outside the enumerators, which gives an empty code.
    return {};
}

QString verdictLabel(Verdict verdict, NameMode mode) {
    switch (verdict) {
        case Verdict::Ok:
            // The one label that depends on the mode: an Ok row is renamed in one and created in
            // the other. Any mode but Rename, None included, takes the second wording.
            return mode == NameMode::Rename ? QStringLiteral("リネーム") : QStringLiteral("作成");
        case Verdict::Unchanged:
            return QStringLiteral("変更なし");
        case Verdict::Replaces:
            return QStringLiteral("置き換え");
        case Verdict::Merges:
            return QStringLiteral("重複");
        case Verdict::Exists:
            return QStringLiteral("名前が使われている");
        case Verdict::Chain:
            return QStringLiteral("順序調整");
        case Verdict::Refused:
            return QStringLiteral("使えない名前");
        case Verdict::TooLong:
            return QStringLiteral("長すぎる名前");
        case Verdict::Hidden:
            return QStringLiteral("隠しファイル");
        case Verdict::CaseClash:
            return QStringLiteral("大文字小文字");
        case Verdict::FormClash:
            return QStringLiteral("表記ゆれ（濁点の合成）");
        case Verdict::UnknownField:
            return QStringLiteral("不明な差し込み項目");
    }
    return {};
}
