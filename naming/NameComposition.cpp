#include "naming/NameComposition.h"

#include "platform/CodePage932.h"

#include <cmath>

namespace {

// Position of the last "." counting from 1, or 0 when the name holds none.
qsizetype lastDotPosition(const QString& name) {
    return name.lastIndexOf(u'.') + 1;
}

// The additions shared by names and the preview, in their fixed order around the base.
QString joinParts(const NameOptions& options, const QString& base, const QString& dateText,
                  const QString& sizeText) {
    QString name = base;
    if (options.AddHead) name = options.HeadText + options.Separator + name;
    if (options.AddDate) name += options.Separator + dateText;
    if (options.AddSize) name += options.Separator + sizeText;
    if (options.AddMedia) name += options.Separator + options.MediaText;
    return name;
}

QString dummyExtension(const NameOptions& options) {
    if (!options.AddExtension) return {};
    return u'.' + (options.SpecifyExtension ? options.ExtensionText : QStringLiteral("txt"));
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
    const qsizetype digits = QString::number(length).size();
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
    // "##0.#" with a half rounding up; the separator always stands, written as ",".
    const qint64 tenths = qint64(std::floor(value * 10.0 + 0.5));
    QString text = QString::number(tenths / 10) + u',';
    if (tenths % 10 != 0) text += QString::number(tenths % 10);
    return text + QLatin1StringView(unit);
}

QString ComposeName(const NameOptions& options, const QString& FileName, const QString& dateLabel,
                    const QString& sizeLabel) {
    const QString name = joinParts(options, PutExtension(FileName), dateLabel, sizeLabel);
    if (options.Mode == NameMode::Rename)
        return lastDotPosition(FileName) == 0 ? name : name + u'.' + GetExtension(FileName);
    return name + dummyExtension(options);
}

QString PreviewText(const NameOptions& options, const QDate& today, const DateFormats& formats) {
    const QString text =
        joinParts(options, QStringLiteral("概存ファイル名"),
                  formats.locale.toString(today, formats.longDate), QStringLiteral("123,4KB"));
    if (options.Mode == NameMode::Rename) return text + QStringLiteral(".***");
    return text + dummyExtension(options);
}

QByteArray DummyContent(const QString& comment) {
    return codepage932::encode(comment) + QByteArrayLiteral("\r\n");
}
