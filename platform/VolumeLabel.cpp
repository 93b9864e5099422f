#include "platform/VolumeLabel.h"

#include "platform/FileNameText.h"

#include <QFile>
#include <QStorageInfo>

#include <blkid.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

namespace {

// The device that /proc/self/mountinfo names as the source of the mount with this device
// number; the mount point's own device number is the folder's.
QByteArray mountSourceOf(dev_t device) {
    QFile mounts(QStringLiteral("/proc/self/mountinfo"));
    if (!mounts.open(QIODevice::ReadOnly)) return {};
    const QByteArray wanted =
        QByteArray::number(major(device)) + ':' + QByteArray::number(minor(device));
    QByteArray source;
    for (QByteArray line = mounts.readLine(); !line.isEmpty(); line = mounts.readLine()) {
        const QList<QByteArray> fields = line.trimmed().split(' ');
        // id parent major:minor root mount-point options [optional fields] - type source ...
        const qsizetype dash = fields.indexOf("-");
        if (fields.size() < 3 || fields[2] != wanted || dash < 0 || dash + 2 >= fields.size())
            continue;
        // The last such mount is the one on top.
        source = fields[dash + 2];
    }
    return source;
}

std::optional<QString> labelOnDevice(const QByteArray& device) {
    if (!device.startsWith("/dev/")) return std::nullopt;
    blkid_probe probe = blkid_new_probe_from_filename(device.constData());
    if (probe == nullptr) return std::nullopt;
    blkid_probe_enable_superblocks(probe, 1);
    blkid_probe_set_superblocks_flags(probe, BLKID_SUBLKS_LABEL);
    std::optional<QString> label;
    const char* value = nullptr;
    size_t length = 0;
    if (blkid_do_safeprobe(probe) == 0 &&
        blkid_probe_lookup_value(probe, "LABEL", &value, &length) == 0 && value != nullptr)
        label = QString::fromUtf8(value);
    blkid_free_probe(probe);
    return label;
}

}  // namespace

std::optional<QString> volumeLabelOf(const QString& folder) {
    struct stat st {};
    if (::stat(filenametext::toBytes(folder).constData(), &st) != 0) return std::nullopt;
    if (std::optional<QString> label = labelOnDevice(mountSourceOf(st.st_dev));
        label && !label->isEmpty())
        return label;
    const QString name = QStorageInfo(folder).name();
    return name.isEmpty() ? std::nullopt : std::optional<QString>(name);
}
