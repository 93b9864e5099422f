/*
 * Writes plan rows as CSV bytes, one record at a time, with each field encoded and quoted on its
 * own. The overload without row numbers builds the full list of them and calls the other, so both
 * give the same format.
 */
#include "naming/PlanCsv.h"

#include "platform/FileSystem.h"

#include <QStringList>

#include <numeric>

namespace {

void appendField(QByteArray& csv, const QString& text) {
    const QByteArray bytes = text.toUtf8();
    // Searching the encoded bytes is sound, because UTF-8 uses no ASCII byte inside a longer
    // character.
    const bool quoted =
        bytes.contains(',') || bytes.contains('"') || bytes.contains('\r') || bytes.contains('\n');
    if (!quoted) {
        csv += bytes;
        return;
    }
    csv += '"';
    for (const char c : bytes) {
        // A field a"b comes out as "a""b".
        if (c == '"') csv += '"';
        csv += c;
    }
    csv += '"';
}

void appendRecord(QByteArray& csv, const QStringList& fields) {
    for (qsizetype i = 0; i < fields.size(); ++i) {
        if (i > 0) csv += ',';
        appendField(csv, fields[i]);
    }
    csv += "\r\n";
}

QString withoutSeparator(const QString& folder) {
    // An empty folder stays empty.
    return folder.endsWith(kFolderSeparator) ? folder.chopped(1) : folder;
}

}  // namespace

QByteArray planCsv(const BatchPlan& plan, const QList<ListedFile>& listing,
                   const std::vector<qsizetype>& rows, const PlanRowText& texts) {
    QByteArray csv("\xEF\xBB\xBF");
    appendRecord(csv, {QStringLiteral("元の名前"), QStringLiteral("新しい名前"),
                       QStringLiteral("日付"), QStringLiteral("サイズ"), QStringLiteral("判定"),
                       QStringLiteral("フォルダ"), QStringLiteral("判定コード")});
    for (const qsizetype index : rows) {
        // Two steps of indexing: rows holds positions in plan.rows, and row.file is a position in
        // listing, which must be the one the plan was made from.
        const PlanRow& row = plan.rows[std::size_t(index)];
        const ListedFile& file = listing[row.file];
        appendRecord(csv,
                     {PlanRowText::originalName(file), PlanRowText::newName(row, file),
                      texts.modified(file), texts.size(file), PlanRowText::judgement(row, plan),
                      withoutSeparator(file.folder), QString(verdictCode(row.verdict))});
    }
    return csv;
}

QByteArray planCsv(const BatchPlan& plan, const QList<ListedFile>& listing,
                   const PlanRowText& texts) {
    // The numbers 0, 1, 2 and so on, one for each row, keep the plan's own order.
    std::vector<qsizetype> rows(plan.rows.size());
    std::iota(rows.begin(), rows.end(), qsizetype(0));
    return planCsv(plan, listing, rows, texts);
}
