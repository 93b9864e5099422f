#pragma once

#include "naming/NameOptions.h"
#include "platform/DateFormats.h"
#include "platform/FileSystem.h"

#include <QByteArray>
#include <QDate>
#include <QString>

// A file name split at its last ".": the part in front of it, the whole name when there is
// no ".".
QString PutExtension(const QString& FileName);

// The part behind the last ".", empty when there is no ".".
QString GetExtension(const QString& FileName);

// The long date of the day of a file's last modification; the time of day is left out.
QString DateLabel(const LocalDateTime& lastModified, const DateFormats& formats);

// A short size text such as "123,4KB".
QString SizeLabel(qint64 length);

// The new name, without folder, of one listed file; options.Mode is Dummy or Rename.
QString ComposeName(const NameOptions& options, const QString& FileName, const QString& dateLabel,
                    const QString& sizeLabel);

// The bytes of a dummy file: the comment in code page 932, then CR LF.
QByteArray DummyContent(const QString& comment);

// The sample shown by the preview label.
QString PreviewText(const NameOptions& options, const QDate& today, const DateFormats& formats);
