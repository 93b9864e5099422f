#include "naming/NameComposition.h"

#include "platform/CodePage932.h"
#include "platform/FileNameText.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <utility>

namespace {

// Position of the last "." counting from 1, or 0 when the name holds none.
qsizetype lastDotPosition(const QString& name) {
    return filenametext::lastIndexOfUnit(name, u'.') + 1;
}

// The parts of a name in their order, written into it at once: a name has up to eleven, and
// appending them one by one costs more than the rest of composing it.
class NameParts {
public:
    void add(QStringView part) { m_parts[m_count++] = part; }

    QString text() const {
        qsizetype length = 0;
        for (int i = 0; i < m_count; ++i) length += m_parts[i].size();
        QString result(length, Qt::Uninitialized);
        char16_t* out = reinterpret_cast<char16_t*>(result.data());
        for (int i = 0; i < m_count; ++i)
            out = std::copy_n(m_parts[i].utf16(), m_parts[i].size(), out);
        return result;
    }

private:
    std::array<QStringView, 11> m_parts;
    int m_count = 0;
};

// The additions shared by names and the preview, in their fixed order around the base.
void addParts(NameParts& name, const NameOptions& options, QStringView base, QStringView dateText,
              QStringView sizeText) {
    if (options.AddHead) {
        name.add(options.HeadText);
        name.add(options.Separator);
    }
    name.add(base);
    for (const auto& [added, text] :
         {std::pair{options.AddDate, dateText}, std::pair{options.AddSize, sizeText},
          std::pair{options.AddMedia, QStringView(options.MediaText)}}) {
        if (!added) continue;
        name.add(options.Separator);
        name.add(text);
    }
}

void addDummyExtension(NameParts& name, const NameOptions& options) {
    if (!options.AddExtension) return;
    name.add(u".");
    name.add(options.SpecifyExtension ? QStringView(options.ExtensionText) : QStringView(u"txt"));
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
    const qsizetype dot = options.KeepExtension ? 0 : lastDotPosition(FileName);
    const QStringView base =
        dot == 0 ? QStringView(FileName) : QStringView(FileName).first(dot - 1);
    NameParts name;
    addParts(name, options, base, dateLabel, sizeLabel);
    if (options.Mode == NameMode::Rename) {
        if (dot != 0) name.add(QStringView(FileName).sliced(dot - 1));
    } else {
        addDummyExtension(name, options);
    }
    return name.text();
}

QString PreviewText(const NameOptions& options, const QDate& today, const DateFormats& formats) {
    const QString date = formats.locale.toString(today, formats.longDate);
    NameParts text;
    addParts(text, options, options.KeepExtension ? u"概存ファイル名.***" : u"概存ファイル名", date,
             u"123,4KB");
    if (options.Mode == NameMode::Rename)
        text.add(u".***");
    else
        addDummyExtension(text, options);
    return text.text();
}

QByteArray DummyContent(const QString& comment) {
    return codepage932::encode(comment) + QByteArrayLiteral("\r\n");
}
