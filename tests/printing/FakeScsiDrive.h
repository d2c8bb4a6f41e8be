#pragma once
// A scripted optical drive for the LabelFlash tests. It records every command
// (block, direction, data length, bytes sent) and answers from a script: a
// responder first, then replies queued per operation code, then the defaults
// of a healthy Labelflash drive (INQUIRY name, page 0x2D, a readable TOC,
// GOOD for everything else). The test keeps the shared state after the driver
// has taken the drive.

#include "printing/CLlsp.h"
#include "printing/ScsiDevice.h"

#include <QByteArray>
#include <QString>

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

struct FakeScsiReply
{
    bool delivered = true;
    uint8_t status = ScsiOutcome::Good;
    std::vector<uint8_t> data; // copied into the command's span (up to its length)
    std::vector<uint8_t> sense;
    int residual = 0;

    static FakeScsiReply checkCondition(std::vector<uint8_t> sense);
};

// Sense data in fixed (70) and descriptor (72) form.
std::vector<uint8_t> fixedSense(uint8_t key, uint8_t asc, uint8_t ascq);
std::vector<uint8_t> descriptorSense(uint8_t key, uint8_t asc, uint8_t ascq);

class FakeScsiDrive : public ScsiDevice
{
public:
    struct Record
    {
        std::vector<uint8_t> cdb;
        ScsiDirection direction = ScsiDirection::None;
        size_t length = 0;
        std::chrono::milliseconds timeout{0};
        QByteArray sent; // bytes sent, kept for all but WRITE(12) unless asked
    };
    struct State
    {
        std::mutex mutex;
        QString location = QStringLiteral("fake-drive");
        QByteArray vendor = "PIONEER ";
        QByteArray product = "DVD-RW  DVR-XD09";
        CLlsp::List page = LLSPdefault;
        bool keepWriteData = false;
        bool released = false;
        int openNow = 0; // drives of this state the driver has open (exclusively)
        int opened = 0;  // how often it was opened
        std::vector<Record> log;
        std::map<uint8_t, std::deque<FakeScsiReply>> queued;
        std::function<std::optional<FakeScsiReply>(const Record&)> responder;

        void queue(uint8_t operationCode, FakeScsiReply reply);
        std::vector<Record> records();
        // Operation codes in order, e.g. {0x12, 0x5A, ...}.
        std::vector<uint8_t> operations();
        size_t count(uint8_t operationCode);
    };

    explicit FakeScsiDrive(std::shared_ptr<State> state = std::make_shared<State>())
        : mState(std::move(state))
    {
        std::lock_guard lock(mState->mutex);
        mState->released = false;
        ++mState->openNow;
        ++mState->opened;
    }
    ~FakeScsiDrive() override;

    ScsiOutcome execute(const ScsiCommand& command) override;
    QString location() const override { return mState->location; }
    const std::shared_ptr<State>& state() const { return mState; }

private:
    FakeScsiReply defaultReply(const Record& record);

    std::shared_ptr<State> mState;
};

using FakeDriveState = std::shared_ptr<FakeScsiDrive::State>;

// A device source giving one new drive per state each time it is asked.
std::function<std::vector<std::unique_ptr<ScsiDevice>>()> sourceOf(const std::vector<FakeDriveState>& states);
// The mode page a MODE SELECT sent last; empty when none was.
QByteArray lastPageSent(const FakeDriveState& drive);
// The big-endian 16-bit word at that offset.
uint16_t wordAt(const QByteArray& bytes, int offset);
