// The label of a real volume: a loop image made and mounted for the test, which needs root.
#include "platform/VolumeLabel.h"
#include "tests/support/TempFolder.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <unistd.h>

namespace {

// Runs a command; its output when it fails.
std::optional<QString> failureOf(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    // A program that cannot be started fails the wait as well, and so does one still running after
    // 60 seconds. The exit code counts only after a normal exit, hence the order. Success is
    // nullopt, so an empty text still means failure.
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0)
        return QString::fromLocal8Bit(process.readAllStandardError());
    return std::nullopt;
}

// The tab before and the line end after make the match a whole name: "fat" is not found in the
// line of "vfat". A list that cannot be opened counts as not having it.
bool kernelHas(const QByteArray& fileSystem) {
    QFile known(QStringLiteral("/proc/filesystems"));
    return known.open(QIODevice::ReadOnly) &&
           known.readAll().contains(QByteArray('\t' + fileSystem + '\n'));
}

TEST(VolumeLabel, AMountedVolumeGivesItsLabel) {
    if (::geteuid() != 0) GTEST_SKIP() << "mounting a loop image needs root";
    TempFolder folder;
    const QString image = folder.filePath(QStringLiteral("disc.img"));
    const QString mountPoint = folder.filePath(QStringLiteral("disc"));
    ASSERT_TRUE(QDir().mkpath(mountPoint));
    QFile file(image);
    // 16 << 20 is 16777216 bytes, set by resizing alone, without writing any data.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.resize(qint64(16) << 20));
    file.close();
    // A FAT volume where the kernel mounts one, as on a camera card; else ext4.
    const bool fat =
        kernelHas("vfat") && !QStandardPaths::findExecutable(QStringLiteral("mkfs.vfat")).isEmpty();
    const std::optional<QString> made =
        fat ? failureOf(QStringLiteral("mkfs.vfat"),
                        {QStringLiteral("-n"), QStringLiteral("DISC_0042"), image})
            : failureOf(QStringLiteral("mkfs.ext4"), {QStringLiteral("-q"), QStringLiteral("-L"),
                                                      QStringLiteral("DISC_0042"), image});
    // A missing tool or a refused mount says nothing about the label reader, so both skip the test
    // instead of failing it.
    if (made) GTEST_SKIP() << "cannot make the image: " << made->toStdString();
    if (const std::optional<QString> mounted =
            failureOf(QStringLiteral("mount"),
                      {QStringLiteral("-o"), QStringLiteral("loop"), image, mountPoint}))
        GTEST_SKIP() << "cannot mount a loop image here: " << mounted->toStdString();

    // The label is taken while the image is mounted and checked after the unmount, when the path
    // is a plain folder again.
    const std::optional<QString> label = volumeLabelOf(mountPoint);
    failureOf(QStringLiteral("umount"), {mountPoint});
    EXPECT_EQ(label, QStringLiteral("DISC_0042"));
    // The folder around the mount point lies on another file system, so the image's label must not
    // show there.
    EXPECT_NE(volumeLabelOf(folder.path()), QStringLiteral("DISC_0042"));
}

}  // namespace
