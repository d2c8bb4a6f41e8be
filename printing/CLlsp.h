#pragma once
// The LabelFlash drive's vendor mode page 0x2D: one copy of the 200-byte
// MODE SENSE(10) parameter list (8-byte header, then the page), typed
// accessors for its fields, and the read and write-back through the drive.
// Multi-byte values are big-endian; a ratio is two 16-bit values.

#include <array>
#include <cstdint>

class CCDLabelFlashIODriver;

class CLlsp
{
public:
    static constexpr int kListBytes = 200;
    static constexpr uint8_t kPageCode = 0x2D;
    static constexpr int kModeCount = 8;
    using List = std::array<uint8_t, kListBytes>;

    // ---- lifecycle
    // The list starts all zero; drive may be null (nothing can be read then).
    explicit CLlsp(CCDLabelFlashIODriver* drive = nullptr);
    uint8_t GetPageCode() const { return mPageCode; }
    void SetPageCode(uint8_t code) { mPageCode = code; }
    CCDLabelFlashIODriver* getLFDriveIO() const { return mDrive; }
    const List& list() const { return mList; }
    void setList(const List& list) { mList = list; }

    // ---- the drive
    // Reads the page (three attempts in a row); the list is kept when all fail.
    bool GetLLSPageInfomation();
    // Sends the whole list back; true only when the drive accepted it.
    bool SetLLSPageInfomation();

    // ---- flag pairs: true when the drive uses the page's value
    bool GetEnableRPower() const;
    void SetEnableRPower(bool on);
    bool GetEnableBPower() const;
    void SetEnableBPower(bool on);
    bool GetEnablePPower() const;
    void SetEnablePPower(bool on);
    bool GetEnableSledDiv() const;
    void SetEnableSledDiv(bool on);
    bool GetEnableSwFRQ() const;
    void SetEnableSwFRQ(bool on);
    bool GetEnableSwAMP() const;
    void SetEnableSwAMP(bool on);
    bool GetDRPP() const;
    bool GetRPOSD() const;
    bool GetCRPV() const;

    // ---- single values
    uint8_t GetLdType() const;
    void SetLdType(uint8_t type);
    void SetWriteSelect(bool on);
    bool GetWriteSelect() const;
    uint8_t GetDSIDE() const;
    int GetSpindleModeNumber() const;
    bool GetEven() const;
    void SetEven(bool even);
    bool GetNega() const;
    void SetNega(bool negative);
    uint16_t GetBytePerWrite() const;
    uint16_t GetSledDiv() const;
    void SetSledDiv(uint16_t divider);
    uint16_t GetSledDiv_Def() const;
    double GetTrackPicth() const;
    double GetLinerVelocity() const;
    uint16_t GetOverWriteNum() const;
    void SetOverWriteNum(uint16_t passes);

    // ---- ratios; a setter refuses (false, list unchanged) what no fraction of
    // 16-bit parts over 100 can hold
    double GetReadPower() const;
    bool SetReadPower(double value);
    double GetBottomPower() const;
    bool SetBottomPower(double value);
    double GetPeakPower() const;
    bool SetPeakPower(double value);
    bool SetSpindleRev(double rpm);
    bool SetEncMag(double factor);
    double GetSledRes() const;
    double GetSwingFreq() const;
    bool SetSwingFreq(double value);
    double GetSwingAmp() const;
    bool SetSwingAmp(double value);

    // ---- rotation modes
    // speed (rpm) and factor of mode m; 4500 and 45 when it cannot be read.
    bool GetSpindleModeParam(int m, double* speed, double* factor) const;
    uint16_t GetModeRev(int m) const;
    // The first of modes 0 to 6 whose ratios are the selected ones; 0 when none.
    int GetRotEncSelect() const;
    void SetRotEncSelect(int m);

    // x as numerator / denominator over 100, reduced; false for negative or
    // non-finite x and for numerators above 65535.
    static bool CalcIrreduciblefraction(double x, uint16_t* num, uint16_t* den);

private:
    uint16_t word(int offset) const;
    void setWord(int offset, uint16_t value);
    double ratio(int offset) const;
    bool setRatio(int offset, double value, int flagOffset, int flagShift);
    bool flagPairClear(int offset, int shift) const;
    void setFlagPair(int offset, int shift, bool enabled);
    bool bitPairSet(int offset, int shift) const;

    uint8_t mPageCode = kPageCode;
    List mList{};
    CCDLabelFlashIODriver* mDrive = nullptr;
};

// The drive defaults of the page (every byte not named by the page's table is 0).
extern const CLlsp::List LLSPdefault;
