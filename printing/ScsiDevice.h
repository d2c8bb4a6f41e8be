#pragma once
// One SCSI/MMC command sent to a drive and what came back. The LabelFlash
// driver talks to drives only through this interface: Linux SG_IO in the
// application, a scripted drive in the tests.

#include <QString>

#include <chrono>
#include <cstdint>
#include <span>
#include <vector>

enum class ScsiDirection { None, FromDevice, ToDevice };

struct ScsiCommand
{
    std::span<const uint8_t> cdb;
    ScsiDirection direction = ScsiDirection::None;
    // Exactly the bytes the command block announces: read into, or sent from.
    std::span<uint8_t> data;
    std::chrono::milliseconds timeout{10000};
};

struct ScsiOutcome
{
    // False when the command never reached the drive or the host gave up on it.
    bool delivered = false;
    QString transportError;
    uint8_t status = 0xFF; // SCSI status byte; 0x00 GOOD, 0x02 CHECK CONDITION
    // The sense bytes the drive actually returned (none without CHECK CONDITION).
    std::vector<uint8_t> sense;
    // Bytes of the data span that were not transferred.
    int residual = 0;

    static constexpr uint8_t Good = 0x00;
    static constexpr uint8_t CheckCondition = 0x02;
    bool succeeded() const { return delivered && status == Good && residual == 0; }
};

class ScsiDevice
{
public:
    virtual ~ScsiDevice() = default;
    // Runs one command synchronously.
    virtual ScsiOutcome execute(const ScsiCommand& command) = 0;
    // Where the drive was found, for messages.
    virtual QString location() const = 0;
};
