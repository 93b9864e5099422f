#include "naming/NameComposition.h"

#include "platform/CodePage932.h"
#include "platform/FileNameText.h"

#include <charconv>
#include <cmath>

namespace {

// Position of the last "." counting from 1, or 0 when the name holds none.
qsizetype lastDotPosition(const QString& name) {
    return filenametext::lastIndexOfUnit(name, u'.') + 1;
}

// The additions shared by names and the preview, in their fixed order around the base.
void appendParts(QString& name, const NameOptions& options, QStringView base, QStringView dateText,
                 QStringView sizeText) {
    if (options.AddHead) name.append(options.HeadText).append(options.Separator);
    name.append(base);
    if (options.AddDate) name.append(options.Separator).append(dateText);
    if (options.AddSize) name.append(options.Separator).append(sizeText);
    if (options.AddMedia) name.append(options.Separator).append(options.MediaText);
}

void appendDummyExtension(QString& name, const NameOptions& options) {
    if (!options.AddExtension) return;
    name.append(u'.');
    if (options.SpecifyExtension)
        name.append(options.ExtensionText);
    else
        name.append(u"txt");
}

}  // namespace

QString PutExtension(const QString& FileName) {
    const qsizetype dot = lastDotPosition(FileName);
    return dot == 0 ? FileName : FileName.left(dot - 1);
}

QString GetExtension(const QString& FileName) {
    const qsizetype dot = lastDotPosition(FileName);
    return dot == 0 ? QString() : FileName.mid(dot);
}

QString DateLabel(const LocalDateTime& lastModified, const DateFormats& formats) {
    // The label is the long date of the day that the general date-time text begins with.
    // Where that text's first 10 characters are the short date (yyyy/MM/dd), reading them back
    // gives the file's own day. Elsewhere the cut can hold part of the time or a two-digit
    // year, and reading it back gives no date or a wrong century or year; the file's own day
    // is the only sound answer there too.
    return formats.locale.toString(lastModified.date, formats.longDate);
}

QString SizeLabel(qint64 length) {
    // The unit follows the count of characters of the length written out in decimal.
    int digits = length < 0 ? 2 : 1;
    for (qint64 rest = length / 10; rest != 0; rest /= 10) ++digits;
    double value = double(length);
    const char* unit = "Byte";
    if (digits >= 10) {
        value /= 1073741824.0;
        unit = "GB";
    } else if (digits >= 7) {
        value /= 1048576.0;
        unit = "MB";
    } else if (digits >= 4) {
        value /= 1024.0;
        unit = "KB";
    }
    // "##0.#" with a half rounding up; the separator always stands, written as ",". Composed
    // in place, as every listed file needs one.
    const qint64 tenths = qint64(std::floor(value * 10.0 + 0.5));
    // Room for the longest qint64, the separator, a signed tenth and the unit.
    char text[32];
    char* end = std::to_chars(text, text + 20, tenths / 10).ptr;
    *end++ = ',';
    if (tenths % 10 != 0) end = std::to_chars(end, end + 2, tenths % 10).ptr;
    for (const char* c = unit; *c != '\0'; ++c) *end++ = *c;
    return QString::fromLatin1(text, end - text);
}

QString ComposeName(const NameOptions& options, const QString& FileName, const QString& dateLabel,
                    const QString& sizeLabel) {
    const qsizetype dot = lastDotPosition(FileName);
    const QStringView base =
        dot == 0 ? QStringView(FileName) : QStringView(FileName).first(dot - 1);
    QString name;
    // One allocation for the whole name, whatever the options add.
    name.reserve(FileName.size() + options.HeadText.size() + dateLabel.size() + sizeLabel.size() +
                 options.MediaText.size() + options.ExtensionText.size() +
                 4 * options.Separator.size() + 4);
    appendParts(name, options, base, dateLabel, sizeLabel);
    if (options.Mode == NameMode::Rename) {
        if (dot != 0) name.append(QStringView(FileName).sliced(dot - 1));
        return name;
    }
    appendDummyExtension(name, options);
    return name;
}

QString PreviewText(const NameOptions& options, const QDate& today, const DateFormats& formats) {
    QString text;
    appendParts(text, options, u"概存ファイル名", formats.locale.toString(today, formats.longDate),
                u"123,4KB");
    if (options.Mode == NameMode::Rename)
        text.append(u".***");
    else
        appendDummyExtension(text, options);
    return text;
}

QByteArray DummyContent(const QString& comment) {
    return codepage932::encode(comment) + QByteArrayLiteral("\r\n");
}
