/*
 * Answers SCSI commands from memory and logs each one, so driver code can run without hardware.
 * execute() copies the command into a Record, logs it, then takes the first answer it finds: the
 * responder's, the oldest reply queued for the operation code, or defaultReply(). The state is
 * shared with the test and outlives the drive, and its mutex guards the log and the queues. A MODE
 * SELECT answered by default rewrites the stored page, which a later default MODE SENSE returns.
 */
#include "FakeScsiDrive.h"

#include <algorithm>

FakeScsiReply FakeScsiReply::checkCondition(std::vector<uint8_t> sense)
{
    FakeScsiReply reply;
    reply.status = ScsiOutcome::CheckCondition;
    reply.sense = std::move(sense);
    return reply;
}

// Byte 7 is the additional length: 18 bytes less the 8 up to and including it gives 10.
std::vector<uint8_t> fixedSense(uint8_t key, uint8_t asc, uint8_t ascq)
{
    std::vector<uint8_t> sense(18, 0);
    sense[0] = 0x70;
    sense[2] = key;
    sense[7] = 10;
    sense[12] = asc;
    sense[13] = ascq;
    return sense;
}

// Descriptor form puts key and codes in bytes 1 to 3; the zero in the last byte means no
// descriptors follow.
std::vector<uint8_t> descriptorSense(uint8_t key, uint8_t asc, uint8_t ascq)
{
    return {0x72, key, asc, ascq, 0, 0, 0, 0};
}

void FakeScsiDrive::State::queue(uint8_t operationCode, FakeScsiReply reply)
{
    std::lock_guard lock(mutex);
    queued[operationCode].push_back(std::move(reply));
}

std::vector<FakeScsiDrive::Record> FakeScsiDrive::State::records()
{
    std::lock_guard lock(mutex);
    return log;
}

std::vector<uint8_t> FakeScsiDrive::State::operations()
{
    std::lock_guard lock(mutex);
    std::vector<uint8_t> codes;
    for (const Record& record : log)
        codes.push_back(record.cdb.empty() ? 0xFF : record.cdb[0]);
    return codes;
}

// operations() takes the lock itself, and std::mutex is not recursive, so this must not hold it.
size_t FakeScsiDrive::State::count(uint8_t operationCode)
{
    const std::vector<uint8_t> codes = operations();
    return size_t(std::count(codes.begin(), codes.end(), operationCode));
}

// Pairs with the constructor's ++openNow. The lock ends with the body, before mState gives up its
// reference.
FakeScsiDrive::~FakeScsiDrive()
{
    std::lock_guard lock(mState->mutex);
    mState->released = true;
    --mState->openNow;
}

// Runs with the state's mutex held by execute(), so it must not call the locking State methods.
FakeScsiReply FakeScsiDrive::defaultReply(const Record& record)
{
    FakeScsiReply reply;
    switch (record.cdb[0]) {
    case 0x12: {
        // Names are cut to 8 and 16 bytes; shorter ones leave zeros behind them.
        reply.data.assign(36, 0);
        std::copy_n(mState->vendor.constData(), std::min<qsizetype>(8, mState->vendor.size()),
                    reply.data.begin() + 8);
        std::copy_n(mState->product.constData(), std::min<qsizetype>(16, mState->product.size()),
                    reply.data.begin() + 16);
        break;
    }
    case 0x5A:
        reply.data.assign(mState->page.begin(), mState->page.end());
        break;
    case 0x55:
        // The drive takes the page it is sent.
        std::copy_n(record.sent.constData(), std::min<qsizetype>(CLlsp::kListBytes, record.sent.size()),
                    mState->page.begin());
        break;
    case 0x43:
        reply.data.assign(260, 0);
        reply.data[8] = 0x70;
        break;
    default:
        break;
    }
    return reply;
}

ScsiOutcome FakeScsiDrive::execute(const ScsiCommand& command)
{
    Record record;
    record.cdb.assign(command.cdb.begin(), command.cdb.end());
    record.direction = command.direction;
    record.length = command.data.size();
    record.timeout = command.timeout;
    const bool keep = command.direction == ScsiDirection::ToDevice;
    std::optional<FakeScsiReply> reply;
    std::function<std::optional<FakeScsiReply>(const Record&)> responder;
    {
        std::lock_guard lock(mState->mutex);
        // WRITE(12) data is dropped unless asked for, but its length is still logged.
        if (keep && (record.cdb[0] != 0xAA || mState->keepWriteData))
            record.sent =
                QByteArray(reinterpret_cast<const char*>(command.data.data()), qsizetype(record.length));
        mState->log.push_back(record);
        responder = mState->responder;
    }
    // Runs on a copy outside the lock, so a responder may call records() or queue(). An empty
    // result falls through to the queue.
    if (responder)
        reply = responder(record);
    std::lock_guard lock(mState->mutex);
    if (!reply) {
        auto queued = mState->queued.find(record.cdb[0]);
        if (queued != mState->queued.end() && !queued->second.empty()) {
            reply = std::move(queued->second.front());
            queued->second.pop_front();
        }
    }
    if (!reply)
        reply = defaultReply(record);
    ScsiOutcome outcome;
    outcome.delivered = reply->delivered;
    // Without delivery, the caller's buffer stays untouched.
    if (!reply->delivered) {
        outcome.transportError = QStringLiteral("%1: no answer").arg(mState->location);
        return outcome;
    }
    outcome.status = reply->status;
    outcome.sense = reply->sense;
    outcome.residual = reply->residual;
    // Copies the shorter of the two lengths; the rest of the caller's buffer keeps its contents.
    if (command.direction == ScsiDirection::FromDevice)
        std::copy_n(reply->data.begin(), std::min(reply->data.size(), command.data.size()),
                    command.data.begin());
    return outcome;
}

std::function<std::vector<std::unique_ptr<ScsiDevice>>()> sourceOf(const std::vector<FakeDriveState>& states)
{
    // Captures the shared pointers by value, so the function may outlive the list passed in.
    return [states] {
        std::vector<std::unique_ptr<ScsiDevice>> drives;
        for (const FakeDriveState& state : states)
            drives.push_back(std::make_unique<FakeScsiDrive>(state));
        return drives;
    };
}

QByteArray lastPageSent(const FakeDriveState& drive)
{
    QByteArray sent;
    for (const auto& record : drive->records())
        if (record.cdb[0] == 0x55)
            sent = record.sent;
    return sent;
}

uint16_t wordAt(const QByteArray& bytes, int offset)
{
    // The casts to uint8_t stop sign extension: bytes 01 90 give 0x0190, or 400.
    return uint16_t(uint8_t(bytes[offset]) << 8 | uint8_t(bytes[offset + 1]));
}
