#pragma once
// A drive reached through Linux SG_IO. Opening takes the drive exclusively
// (O_EXCL) without locking its door; closing releases it.

#include "printing/ScsiDevice.h"

#include <QStringList>

#include <memory>

class SgIoDevice : public ScsiDevice
{
public:
    ~SgIoDevice() override;
    SgIoDevice(const SgIoDevice&) = delete;
    SgIoDevice& operator=(const SgIoDevice&) = delete;

    // Null with the system's reason in *error when the path cannot be opened
    // exclusively or is not a SCSI generic or SCSI CD device.
    static std::unique_ptr<SgIoDevice> open(const QString& path, QString* error = nullptr);
    // The optical drives of the machine: SCSI generic nodes whose sysfs type is
    // 5 (CD/DVD), else the /dev/sr* nodes. sysfsRoot and devRoot serve tests.
    static QStringList opticalDrivePaths(const QString& sysfsRoot = QStringLiteral("/sys/class/scsi_generic"),
                                         const QString& devRoot = QStringLiteral("/dev"));
    // Every optical drive that opens; drives busy elsewhere are skipped.
    static std::vector<std::unique_ptr<ScsiDevice>> openOpticalDrives();

    ScsiOutcome execute(const ScsiCommand& command) override;
    QString location() const override { return mPath; }

private:
    SgIoDevice(int fd, const QString& path) : mFd(fd), mPath(path) {}

    int mFd = -1;
    QString mPath;
};
