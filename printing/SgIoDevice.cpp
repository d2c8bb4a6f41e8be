/*
 * Sends SCSI commands to optical drives through the Linux SG_IO ioctl. opticalDrivePaths lists the
 * device nodes, open turns one into an object that owns the descriptor until its destructor closes
 * it, and openOpticalDrives joins the two. execute reports in two layers: delivered and
 * transportError tell whether the command got through, status and sense what the drive answered.
 */
#include "printing/SgIoDevice.h"

#include "platform/Log.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <scsi/sg.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace {

constexpr int kSenseCapacity = 64;
// SCSI peripheral device type of CD/DVD drives.
constexpr int kOpticalDeviceType = 5;
// The driver status bit that only says sense data came back (sg_io_linux.h).
constexpr unsigned kDriverSense = 0x08;

QString systemReason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

} // namespace

SgIoDevice::~SgIoDevice()
{
    if (mFd >= 0)
        ::close(mFd);
}

std::unique_ptr<SgIoDevice> SgIoDevice::open(const QString& path, QString* error)
{
    const QByteArray native = QFile::encodeName(path);
    // O_NONBLOCK lets a drive open without a disc in it, O_EXCL refuses a node already in
    // exclusive use, and O_CLOEXEC keeps child processes from inheriting the descriptor.
    const int fd = ::open(native.constData(), O_RDWR | O_NONBLOCK | O_EXCL | O_CLOEXEC);
    if (fd < 0) {
        if (error)
            *error = QStringLiteral("%1: %2").arg(path, systemReason(errno));
        return nullptr;
    }
    // Both sg and sr nodes answer the version query; anything else is no drive.
    int version = 0;
    if (::ioctl(fd, SG_GET_VERSION_NUM, &version) < 0) {
        // Saved first because close may overwrite errno.
        const int reason = errno;
        ::close(fd);
        if (error)
            *error = QStringLiteral("%1: %2").arg(path, systemReason(reason));
        return nullptr;
    }
    return std::unique_ptr<SgIoDevice>(new SgIoDevice(fd, path));
}

QStringList SgIoDevice::opticalDrivePaths(const QString& sysfsRoot, const QString& devRoot)
{
    QStringList paths;
    const QDir sysfs(sysfsRoot);
    for (const QString& name :
         sysfs.entryList({QStringLiteral("sg*")}, QDir::Dirs | QDir::System, QDir::Name)) {
        QFile type(sysfs.filePath(name + QStringLiteral("/device/type")));
        // The file holds a number and a line break. Text that is no number converts to 0, which is
        // not the optical type.
        if (type.open(QIODevice::ReadOnly) && type.readAll().trimmed().toInt() == kOpticalDeviceType)
            paths.append(QDir(devRoot).filePath(name));
    }
    // A drive can have both an sg and an sr node; the sr nodes serve only when no sg node was
    // found, so it is not listed twice.
    if (!paths.isEmpty())
        return paths;
    const QDir dev(devRoot);
    // QDir::System is needed because device nodes are not regular files.
    for (const QString& name : dev.entryList({QStringLiteral("sr*")}, QDir::System | QDir::Files, QDir::Name))
        paths.append(dev.filePath(name));
    return paths;
}

std::vector<std::unique_ptr<ScsiDevice>> SgIoDevice::openOpticalDrives()
{
    std::vector<std::unique_ptr<ScsiDevice>> drives;
    for (const QString& path : opticalDrivePaths()) {
        QString error;
        if (auto drive = open(path, &error))
            drives.push_back(std::move(drive));
        else
            SW_DEBUG_LOG() << "optical drive skipped:" << error;
    }
    return drives;
}

ScsiOutcome SgIoDevice::execute(const ScsiCommand& command)
{
    ScsiOutcome outcome;
    if (command.cdb.empty() || command.cdb.size() > 16) {
        outcome.transportError =
            QStringLiteral("%1: a command block of %2 bytes").arg(mPath).arg(command.cdb.size());
        return outcome;
    }
    uint8_t sense[kSenseCapacity] = {};
    sg_io_hdr_t io;
    // Fields not set below, such as flags and iovec_count, must be zero.
    std::memset(&io, 0, sizeof io);
    io.interface_id = 'S';
    io.cmd_len = static_cast<unsigned char>(command.cdb.size());
    // The header declares the pointer without const, though the command block is only read.
    io.cmdp = const_cast<unsigned char*>(command.cdb.data());
    io.mx_sb_len = sizeof sense;
    io.sbp = sense;
    io.timeout = static_cast<unsigned int>(command.timeout.count());
    switch (command.direction) {
    case ScsiDirection::None:
        io.dxfer_direction = SG_DXFER_NONE;
        break;
    case ScsiDirection::FromDevice:
        io.dxfer_direction = SG_DXFER_FROM_DEV;
        break;
    case ScsiDirection::ToDevice:
        io.dxfer_direction = SG_DXFER_TO_DEV;
        break;
    }
    if (command.direction != ScsiDirection::None) {
        io.dxfer_len = static_cast<unsigned int>(command.data.size());
        io.dxferp = command.data.data();
    }
    // A CHECK CONDITION does not make the ioctl fail; it arrives in the status below.
    if (::ioctl(mFd, SG_IO, &io) < 0) {
        outcome.transportError = QStringLiteral("%1: %2").arg(mPath, systemReason(errno));
        return outcome;
    }
    outcome.status = io.status;
    outcome.sense.assign(sense, sense + std::min<int>(io.sb_len_wr, kSenseCapacity));
    // A read of 96 bytes that yields 36 leaves 60, and succeeded is then false even with status
    // GOOD.
    outcome.residual = command.direction == ScsiDirection::None ? 0 : io.resid;
    // Driver status 0x08 alone passes, or every answer with sense data would look like a transport
    // failure. Status and sense are already copied, so the caller has them in this case too.
    if (io.host_status != 0 || (io.driver_status & ~kDriverSense) != 0) {
        outcome.transportError = QStringLiteral("%1: host status %2, driver status %3")
                                     .arg(mPath)
                                     .arg(io.host_status)
                                     .arg(io.driver_status);
        return outcome;
    }
    outcome.delivered = true;
    return outcome;
}
