#pragma once
// Finds the optical drives that can print LabelFlash labels and sends them
// the MMC commands label printing needs. Drives come from a device source
// (SG_IO on the machine's drives unless a test installs its own) and are opened
// exclusively only while used: the listing lets them all go at its end, each
// command of the print sheet opens the selected drive for itself, and a job
// holds it from HoldSelectedDrive until Clear. Other burning software is kept
// out only while a label is being burnt.

#include "printing/CLlsp.h"
#include "printing/LabelFlashPatterns.h"
#include "printing/ScsiDevice.h"

#include <QString>
#include <QStringList>
#include <QVariantList>

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

// A failed command's sense key, additional sense code and qualifier.
struct RETCD
{
    uint8_t sense = 0;
    uint8_t asc = 0;
    uint8_t ascq = 0;
    bool operator==(const RETCD&) const = default;
};

class CCDLabelFlashIODriver
{
public:
    using DeviceSource = std::function<std::vector<std::unique_ptr<ScsiDevice>>()>;
    static constexpr int kBufferBytes = 327680;
    static constexpr int kBlockBytes = LabelFlash::BlockBytes;
    // How often WriteData repeats a write the drive answers with "long write
    // in progress" before it hands the answer to its caller.
    static constexpr int kLongWriteRepeats = 16;

    // ---- lifecycle
    explicit CCDLabelFlashIODriver(DeviceSource source = {});
    virtual ~CCDLabelFlashIODriver();
    CCDLabelFlashIODriver(const CCDLabelFlashIODriver&) = delete;
    CCDLabelFlashIODriver& operator=(const CCDLabelFlashIODriver&) = delete;

    // ---- drives
    // One dictionary per usable drive ("User Name", "System Name"); empty when
    // there is none. Looks again only after Clear or when the list is empty.
    // Every drive is released again before it returns.
    QVariantList InitializeScsi();
    const QVariantList& deviceList() const { return mDeviceList; }
    void SelectDrive(int index);
    int selectedIndex() const { return mSelectedIndex; }
    // Keeps the selected drive open between commands, for a job; false when it
    // cannot be opened (gone, or no longer the drive listed at its index).
    bool HoldSelectedDrive();
    // Releases the drive and forgets the list and the selection.
    void Clear();

    // ---- commands; each fails without a selected drive
    // "Vendor Product" from INQUIRY; a null string when the drive did not answer.
    QString GetInquiry();
    bool ModeSense(uint8_t pageCode, uint16_t length);
    bool ModeSelect(uint16_t length);
    // MODE SENSE(10) of page 0x2D into page (200 bytes); a short answer or
    // another page fails and leaves page untouched.
    bool GetLLSModePage(uint8_t* page);
    bool SetLLSModePage(const uint8_t* page);
    bool ReadToc();
    bool TestUnitReady();
    void SynchronizeCache();
    void MediumRemoval();
    void OpenTray();
    void Stop();
    void CloseTray() {}
    // WRITE(12) of blocks label blocks from the send buffer. bytes must be
    // blocks × 2448 and fit the buffer, else nothing is sent. A failure leaves
    // the sense codes in ret (zero without sense data).
    bool WriteData(unsigned int address, unsigned int bytes, unsigned int blocks, RETCD& ret);

    // ---- buffers
    uint8_t* sendBuffer()
    {
        makeBuffers();
        return mSendBuffer.data();
    }
    const uint8_t* receiveBuffer() const
    {
        makeBuffers();
        return mReceiveBuffer.data();
    }

    // ---- sense lines
    // The sense codes of the last command (zero when it returned none).
    RETCD lastSense() const { return mLastSense; }
    // The line PrintSenseString writes, without its line break.
    static QString senseString(uint8_t operationCode, const RETCD& codes, bool withCodes);
    static void PrintSenseString(uint8_t operationCode, const RETCD& codes, bool withCodes);
    // Sense key, ASC and ASCQ of fixed (70/71) or descriptor (72/73) sense data;
    // false when the bytes hold neither.
    static bool parseSense(const std::vector<uint8_t>& sense, RETCD* codes);

private:
    struct Transfer;
    ScsiOutcome run(ScsiDevice& device, const Transfer& transfer);
    bool runSelected(const Transfer& transfer, ScsiOutcome* outcome = nullptr);
    // The selected drive, opened now unless held; null when it is not there.
    ScsiDevice* openSelected();
    // Lets the selected drive go after a command, unless a job holds it.
    void releaseUnlessHeld();
    QString inquiryOf(ScsiDevice& device);
    bool modeSenseOf(ScsiDevice& device, uint8_t pageCode, uint16_t length);

    DeviceSource mSource;
    QVariantList mDeviceList;
    QStringList mLocations;            // of the listed drives, to find the selected one again
    std::unique_ptr<ScsiDevice> mOpen; // the selected drive while a command or a job uses it
    bool mHeld = false;
    int mSelectedIndex = -1;
    RETCD mLastSense;
    // The buffers are made at first use, by whichever thread comes first: every
    // start makes a driver, and clearing them up front cost a page fault a page.
    void makeBuffers() const;
    mutable std::once_flag mBuffersMade;
    mutable std::vector<uint8_t> mSendBuffer;
    mutable std::vector<uint8_t> mReceiveBuffer;
};
