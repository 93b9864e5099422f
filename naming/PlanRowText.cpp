/*
 * Formats one plan row's columns; dates follow the given formats, while sizes use a fixed Japanese
 * locale.
 */
#include "naming/PlanRowText.h"

#include "platform/FileNameText.h"

PlanRowText::PlanRowText(DateFormats formats)
    : m_formats(std::move(formats)), m_numbers(QLocale::Japanese, QLocale::Japan) {}

QString PlanRowText::originalName(const ListedFile& file) {
    // Null, not empty, marks a name without readable text; its bytes are then made printable.
    return file.folder + (file.text.isNull()
                              ? QString::fromUtf8(filenametext::toPrintable(file.name))
                              : file.text);
}

QString PlanRowText::newName(const PlanRow& row, const ListedFile& file) {
    // Comparing with the name's bytes catches an unchanged name, which is shown by its decoded
    // text where it has one.
    return row.target == file.name && !file.text.isNull() ? file.text : row.target;
}

QString PlanRowText::modified(const ListedFile& file) const {
    if (!file.details) return {};
    return m_formats.locale.toString(file.details->lastModified.date, m_formats.shortDate) + u' ' +
           m_formats.locale.toString(file.details->lastModified.time, m_formats.shortTime);
}

QString PlanRowText::size(const ListedFile& file) const {
    // An empty file gives "0", so a blank always means that details are absent.
    return file.details ? m_numbers.toString(file.details->length) : QString();
}

QString PlanRowText::judgement(const PlanRow& row, const BatchPlan& plan) {
    return verdictLabel(row.verdict, plan.mode);
}
