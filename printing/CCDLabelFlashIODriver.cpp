/*
 * Lists optical drives by probing each with INQUIRY and a MODE SENSE of the label page, then runs
 * single SCSI commands on the selected one. Commands such as ModeSelect and WriteData build a
 * Transfer and pass it to runSelected, which opens the drive, calls run and closes the drive again
 * unless a job holds it. Each run replaces the shared mLastSense, which WriteData and
 * MediumRemoval read afterwards. InitializeScsi and then SelectDrive must come before any command,
 * since nothing is opened without a selection.
 */
#include "printing/CCDLabelFlashIODriver.h"

#include "platform/Log.h"
#include "printing/SgIoDevice.h"

#include <cstring>
#include <scsi/sg_lib.h>

namespace {

using namespace std::chrono_literals;

constexpr int kInquiryBytes = 36;
// 260 is 0x0104, the length ReadToc also spells out in bytes 7 and 8 of its command; change both
// together.
constexpr int kTocBytes = 260;

// The text up to the first zero byte of a fixed-width field.
QByteArray fieldText(const uint8_t* field, int width)
{
    const auto* end = static_cast<const uint8_t*>(std::memchr(field, 0, size_t(width)));
    return QByteArray(reinterpret_cast<const char*>(field), end ? int(end - field) : width);
}

} // namespace

// One command before it becomes a ScsiCommand. data is borrowed, so its buffer must outlive the
// run.
struct CCDLabelFlashIODriver::Transfer
{
    std::vector<uint8_t> cdb;
    ScsiDirection direction = ScsiDirection::None;
    uint8_t* data = nullptr;
    size_t length = 0;
    std::chrono::milliseconds timeout = 10000ms;
};

CCDLabelFlashIODriver::CCDLabelFlashIODriver(DeviceSource source)
    : mSource(source ? std::move(source) : DeviceSource(&SgIoDevice::openOpticalDrives))
{
}

void CCDLabelFlashIODriver::makeBuffers() const
{
    // The resize happens once per driver, so pointers into the buffers stay valid for its
    // lifetime.
    std::call_once(mBuffersMade, [this] {
        mSendBuffer.resize(kBufferBytes);
        mReceiveBuffer.resize(kBufferBytes);
    });
}

CCDLabelFlashIODriver::~CCDLabelFlashIODriver()
{
    Clear();
}

// ---- drives

QVariantList CCDLabelFlashIODriver::InitializeScsi()
{
    if (!mDeviceList.isEmpty())
        return mDeviceList;
    // Nothing of ours is open while listing, and what the listing opens goes at its end.
    Clear();
    std::vector<std::unique_ptr<ScsiDevice>> found = mSource();
    for (std::unique_ptr<ScsiDevice>& drive : found) {
        if (!drive)
            continue;
        const QString name = inquiryOf(*drive);
        // A drive is listed only if it answers both commands; the content of the page is not
        // looked at here.
        if (name.isNull() || !modeSenseOf(*drive, CLlsp::kPageCode, CLlsp::kListBytes)) {
            SW_DEBUG_LOG() << "not a Labelflash drive:" << drive->location();
            continue;
        }
        mDeviceList.append(
            QVariantMap{{QStringLiteral("User Name"), name}, {QStringLiteral("System Name"), QString()}});
        // Grows in step with mDeviceList, because openSelected uses one index for both.
        mLocations.append(drive->location());
    }
    return mDeviceList;
}

void CCDLabelFlashIODriver::SelectDrive(int index)
{
    // Choosing the current index again changes nothing, so a held drive stays open; another valid
    // index drops the hold.
    if (index < 0 || index >= mDeviceList.size() || index == mSelectedIndex)
        return;
    mOpen.reset();
    mHeld = false;
    mSelectedIndex = index;
}

ScsiDevice* CCDLabelFlashIODriver::openSelected()
{
    if (mOpen || mSelectedIndex < 0)
        return mOpen.get();
    // The listed drive at the same place that still gives the listed name; among
    // listed drives alike in both, the same one by order.
    const QString location = mLocations[mSelectedIndex];
    const QString name = mDeviceList[mSelectedIndex].toMap().value(QStringLiteral("User Name")).toString();
    int alike = 0;
    for (int i = 0; i < mSelectedIndex; ++i)
        alike += mLocations[i] == location && mDeviceList[i] == mDeviceList[mSelectedIndex];
    std::vector<std::unique_ptr<ScsiDevice>> found = mSource();
    for (std::unique_ptr<ScsiDevice>& drive : found) {
        // alike-- runs only once place and name both match. With two identical drives listed and
        // the second selected, alike starts at 1: the first match lowers it to 0 and is passed
        // over, the second is opened. Drives not taken are closed when found goes out of scope.
        if (drive && drive->location() == location && inquiryOf(*drive) == name && alike-- == 0) {
            mOpen = std::move(drive);
            return mOpen.get();
        }
    }
    SW_LOG() << "the Labelflash drive" << name << "is no longer there";
    return nullptr;
}

void CCDLabelFlashIODriver::releaseUnlessHeld()
{
    if (!mHeld)
        mOpen.reset();
}

bool CCDLabelFlashIODriver::HoldSelectedDrive()
{
    // A failed open leaves mHeld false, so later commands go on opening the drive for themselves.
    mHeld = openSelected() != nullptr;
    return mHeld;
}

void CCDLabelFlashIODriver::Clear()
{
    mOpen.reset();
    mHeld = false;
    mSelectedIndex = -1;
    mDeviceList.clear();
    mLocations.clear();
}

// ---- command execution

ScsiOutcome CCDLabelFlashIODriver::run(ScsiDevice& device, const Transfer& transfer)
{
    // Sense from an earlier command never stands for this one; unreadable sense leaves it clear.
    mLastSense = {};
    ScsiCommand command;
    command.cdb = transfer.cdb;
    command.direction = transfer.direction;
    command.data = std::span<uint8_t>(transfer.data, transfer.length);
    command.timeout = transfer.timeout;
    ScsiOutcome outcome = device.execute(command);
    if (!outcome.delivered)
        SW_LOG() << "Labelflash drive command" << QString::number(transfer.cdb[0], 16)
                 << "failed:" << outcome.transportError;
    // Sense is parsed only for a command that was delivered but not Good; a transport failure
    // leaves the codes at zero.
    if (outcome.delivered && outcome.status != ScsiOutcome::Good)
        parseSense(outcome.sense, &mLastSense);
    return outcome;
}

bool CCDLabelFlashIODriver::runSelected(const Transfer& transfer, ScsiOutcome* outcome)
{
    ScsiDevice* drive = openSelected();
    if (!drive) {
        mLastSense = {};
        return false;
    }
    const ScsiOutcome result = run(*drive, transfer);
    // May destroy the device, so drive must not be used after this; result is already a separate
    // copy.
    releaseUnlessHeld();
    if (outcome)
        *outcome = result;
    return result.succeeded();
}

bool CCDLabelFlashIODriver::parseSense(const std::vector<uint8_t>& sense, RETCD* codes)
{
    *codes = {};
    sg_scsi_sense_hdr header{};
    // Fixed (70/71) and descriptor (72/73) forms, read only within the bytes returned.
    if (sense.empty() || !sg_scsi_normalize_sense(sense.data(), int(sense.size()), &header))
        return false;
    codes->sense = header.sense_key & 0x0F;
    codes->asc = header.asc;
    codes->ascq = header.ascq;
    return true;
}

// ---- commands

QString CCDLabelFlashIODriver::inquiryOf(ScsiDevice& device)
{
    uint8_t answer[kInquiryBytes] = {};
    const Transfer inquiry{
        {0x12, 0x00, 0x00, 0x00, kInquiryBytes, 0x00}, ScsiDirection::FromDevice, answer, sizeof answer};
    if (!run(device, inquiry).succeeded())
        return QString();
    // The vendor is bytes 8 to 15, cut at its first space; the product is bytes 16 to 31 with any
    // padding spaces kept. openSelected compares the joined string exactly, so a change to this
    // format must apply to listing and reopening alike.
    QByteArray vendor = fieldText(answer + 8, 8);
    if (const int space = vendor.indexOf(' '); space >= 0)
        vendor.truncate(space);
    const QByteArray product = fieldText(answer + 16, 16);
    return QStringLiteral("%1 %2").arg(QString::fromLatin1(vendor), QString::fromLatin1(product));
}

QString CCDLabelFlashIODriver::GetInquiry()
{
    ScsiDevice* drive = openSelected();
    const QString name = drive ? inquiryOf(*drive) : QString();
    releaseUnlessHeld();
    return name;
}

bool CCDLabelFlashIODriver::modeSenseOf(ScsiDevice& device, uint8_t pageCode, uint16_t length)
{
    makeBuffers();
    // Clears what an earlier answer left, so bytes the drive does not send read as zero. A 16-bit
    // length is at most 65535 and fits the 327680-byte buffer.
    std::memset(mReceiveBuffer.data(), 0, length);
    // The length goes high byte first: 200 is sent as 0x00, 0xC8. The mask leaves the page-control
    // bits zero, which asks for current values.
    const Transfer sense{{0x5A, 0x00, uint8_t(pageCode & 0x3F), 0x00, 0x00, 0x00, 0x00, uint8_t(length >> 8),
                          uint8_t(length), 0x00},
                         ScsiDirection::FromDevice,
                         mReceiveBuffer.data(),
                         length};
    return run(device, sense).succeeded();
}

bool CCDLabelFlashIODriver::ModeSense(uint8_t pageCode, uint16_t length)
{
    ScsiDevice* drive = openSelected();
    const bool sensed = drive && modeSenseOf(*drive, pageCode, length);
    releaseUnlessHeld();
    return sensed;
}

bool CCDLabelFlashIODriver::ModeSelect(uint16_t length)
{
    const Transfer select{
        {0x55, 0x10, 0x00, 0x00, 0x00, 0x00, 0x00, uint8_t(length >> 8), uint8_t(length), 0x00},
        ScsiDirection::ToDevice,
        sendBuffer(),
        length};
    return runSelected(select);
}

bool CCDLabelFlashIODriver::GetLLSModePage(uint8_t* page)
{
    if (!ModeSense(CLlsp::kPageCode, CLlsp::kListBytes))
        return false;
    // The page itself starts after the 8-byte header.
    if ((receiveBuffer()[8] & 0x3F) != CLlsp::kPageCode) {
        SW_LOG() << "the Labelflash drive answered page" << QString::number(receiveBuffer()[8] & 0x3F, 16)
                 << "for page 2d";
        return false;
    }
    // The copy includes the header, so the page code sits at page[8]; SetLLSModePage sends the
    // same 200-byte layout.
    std::memcpy(page, receiveBuffer(), CLlsp::kListBytes);
    return true;
}

bool CCDLabelFlashIODriver::SetLLSModePage(const uint8_t* page)
{
    // Overwrites the start of the buffer WriteData sends from, so label data must be filled in
    // after this call.
    std::memcpy(sendBuffer(), page, CLlsp::kListBytes);
    return ModeSelect(CLlsp::kListBytes);
}

bool CCDLabelFlashIODriver::ReadToc()
{
    uint8_t answer[kTocBytes] = {};
    const Transfer toc{{0x43, 0x00, 0x02, 0x00, 0x00, 0x00, 0x00, 0x01, 0x04, 0x00},
                       ScsiDirection::FromDevice,
                       answer,
                       sizeof answer};
    return runSelected(toc) && answer[8] == 0x70;
}

bool CCDLabelFlashIODriver::TestUnitReady()
{
    return runSelected({{0x00, 0x00, 0x00, 0x00, 0x00, 0x00}, ScsiDirection::None, nullptr, 0, 5000ms});
}

void CCDLabelFlashIODriver::SynchronizeCache()
{
    runSelected({{0x35, 0, 0, 0, 0, 0, 0, 0, 0, 0}, ScsiDirection::None, nullptr, 0, 5000ms});
}

void CCDLabelFlashIODriver::MediumRemoval()
{
    ScsiOutcome outcome;
    // Byte 4 at zero allows removal, undoing an earlier prevent.
    runSelected({{0x1E, 0x00, 0x00, 0x00, 0x00, 0x00}, ScsiDirection::None, nullptr, 0, 5000ms}, &outcome);
    if (outcome.delivered && outcome.status == ScsiOutcome::CheckCondition)
        PrintSenseString(0x1B, mLastSense, false);
}

void CCDLabelFlashIODriver::OpenTray()
{
    // The lock is lifted first, since a drive told to prevent removal refuses to eject.
    MediumRemoval();
    // Byte 4 as 0x02 ejects; Stop sends zero there, which stops the disc without ejecting it.
    runSelected({{0x1B, 0x00, 0x00, 0x00, 0x02, 0x00}, ScsiDirection::None, nullptr, 0, 5000ms});
}

void CCDLabelFlashIODriver::Stop()
{
    MediumRemoval();
    runSelected({{0x1B, 0x00, 0x00, 0x00, 0x00, 0x00}, ScsiDirection::None, nullptr, 0, 5000ms});
}

bool CCDLabelFlashIODriver::WriteData(unsigned int address, unsigned int bytes, unsigned int blocks,
                                      RETCD& ret)
{
    ret = {};
    // The block count must fit the two bytes the command gives it here. With 2448-byte blocks the
    // buffer holds at most 133, or 325584 bytes; 134 would need 328032.
    if (blocks > 0xFFFF || uint64_t(bytes) != uint64_t(blocks) * kBlockBytes ||
        bytes > unsigned(kBufferBytes)) {
        SW_LOG() << "Labelflash write of" << bytes << "bytes as" << blocks << "blocks at" << address
                 << "refused: it must be whole blocks of" << kBlockBytes << "bytes within" << kBufferBytes;
        return false;
    }
    const Transfer write{{0xAA, 0x00, 0x00, uint8_t(address >> 16), uint8_t(address >> 8), uint8_t(address),
                          0x00, 0x00, uint8_t(blocks >> 8), uint8_t(blocks), 0x00, 0x00},
                         ScsiDirection::ToDevice,
                         sendBuffer(),
                         bytes};
    // One send plus up to 16 repeats, 17 in all. Only codes 04/08 repeat; another failure ends the
    // loop at once, as does a drive that cannot be opened, because runSelected then clears the
    // codes.
    for (int attempt = 0; attempt <= kLongWriteRepeats; ++attempt) {
        if (runSelected(write))
            return true;
        if (!(mLastSense.asc == 0x04 && mLastSense.ascq == 0x08))
            break;
    }
    ret = mLastSense;
    return false;
}
