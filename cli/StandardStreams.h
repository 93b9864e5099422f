#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include <optional>

// brindle-batch's standard output and standard error. A write to standard output that fails
// (a full disk, a closed descriptor) is remembered, so that the command can say so and end
// with status 2 rather than leave a cut-off listing that looks whole.
namespace standardstreams {

void writeOutput(QByteArrayView bytes);

// One message on standard error: "brindle-batch: ", then text with its controls escaped, on
// a line of its own.
void writeMessage(QStringView text);

// Flushes standard output; why it could not all be written, if it could not.
std::optional<QString> outputFailure();

}  // namespace standardstreams
