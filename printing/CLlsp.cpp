/*
 * Edits a LabelFlash drive's settings page in memory and exchanges it with the drive.
 * GetLLSPageInfomation fills mList, the accessors read or change bytes of that list, and no change
 * reaches the drive until SetLLSPageInfomation sends the whole list back. The ratio setters share
 * one path: CalcIrreduciblefraction turns the double into two 16-bit parts, then setRatio stores
 * them and clears the flag pair that belongs to the field. A rotation mode is a table entry in the
 * same list, selected by copying its two ratios into the spindle fields.
 */
#include "printing/CLlsp.h"

#include "printing/CCDLabelFlashIODriver.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace {

// List offsets (the page's own byte n is at n + 8).
enum Offset : int {
    LdType = 11,
    PowerFlags = 13,
    SpindleFlags = 14,
    SwingFlags = 15,
    WriteSelect = 16,
    DSide = 17,
    ModeNumber = 18,
    EvenNega = 19,
    BytePerWrite = 24,
    ReadPower = 28,
    BottomPower = 32,
    PeakPower = 36,
    SpindleRev = 44,
    EncMag = 50,
    SledDiv = 58,
    SledDivDefault = 60,
    SledRes = 62,
    SwingFreq = 72,
    SwingAmp = 76,
    TrackPitch = 80,
    LinerVelocity = 82,
    OverWrite = 84,
    Modes = 92,
};
// A table entry holds the speed ratio at +0, the factor ratio at +4 and a 16-bit value at +8. With
// kModeCount entries the table runs from byte 92 up to 188, inside the 200-byte list.
constexpr int kModeBytes = 12;

// Stores the high byte first, so 198 becomes 0x00 0xC6. The offset is not checked: offset + 1 must
// still lie in the list.
void put16(CLlsp::List& list, int offset, uint16_t value)
{
    list[size_t(offset)] = uint8_t(value >> 8);
    list[size_t(offset) + 1] = uint8_t(value);
}

void putRatio(CLlsp::List& list, int offset, uint16_t num, uint16_t den)
{
    put16(list, offset, num);
    put16(list, offset + 2, den);
}

CLlsp::List makeDefault()
{
    CLlsp::List list{};
    // Neither length counts itself: 198 is 200 less this two-byte field, and the 190 at byte 9 is
    // 200 less the 8-byte header and the page's first two bytes.
    put16(list, 0, 198);
    list[8] = 0xAD;
    list[9] = 190;
    list[10] = 0x43;
    list[LdType] = 1;
    list[12] = 0x40;
    // Two set bits mean that the page's value is not used. 0x7F therefore switches off read,
    // bottom and peak power, while the 0x0F below leaves the pairs for spindle speed and factor
    // on.
    list[PowerFlags] = 0x7F;
    list[SpindleFlags] = 0x0F;
    list[SwingFlags] = 0xF0;
    list[ModeNumber] = 7;
    list[EvenNega] = 0x02;
    put16(list, BytePerWrite, 214);
    putRatio(list, ReadPower, 7, 5);
    putRatio(list, BottomPower, 7, 5);
    putRatio(list, PeakPower, 42, 1);
    putRatio(list, SpindleRev, 7875, 1);
    putRatio(list, EncMag, 189, 4);
    put16(list, SledDiv, 8);
    put16(list, SledDivDefault, 8);
    putRatio(list, SledRes, 95, 1);
    putRatio(list, SwingFreq, 100, 1);
    putRatio(list, SwingAmp, 200, 1);
    put16(list, OverWrite, 16);
    // Seven of the eight entries are filled. The last stays zero, so GetSpindleModeParam(7) fails
    // on its zero denominator. Entry 1 equals the SpindleRev and EncMag set above, so
    // GetRotEncSelect returns 1 for this list.
    const uint16_t modes[7][4] = {{9000, 1, 36, 1}, {7875, 1, 189, 4}, {6750, 1, 36, 1}, {4500, 1, 45, 1},
                                  {2250, 1, 45, 1}, {1125, 1, 36, 1},  {225, 1, 45, 2}};
    for (int m = 0; m < 7; ++m) {
        putRatio(list, Modes + kModeBytes * m, modes[m][0], modes[m][1]);
        putRatio(list, Modes + kModeBytes * m + 4, modes[m][2], modes[m][3]);
    }
    return list;
}

} // namespace

const CLlsp::List LLSPdefault = makeDefault();

CLlsp::CLlsp(CCDLabelFlashIODriver* drive) : mDrive(drive) {}

bool CLlsp::GetLLSPageInfomation()
{
    if (!mDrive)
        return false;
    // The drive writes into a local page, so a failed attempt cannot leave mList half overwritten.
    List page{};
    for (int attempt = 0; attempt < 3; ++attempt) {
        if (mDrive->GetLLSModePage(page.data())) {
            mList = page;
            return true;
        }
    }
    return false;
}

// Sends mList as it stands. It is all zero after construction, so read the page or call setList
// first.
bool CLlsp::SetLLSPageInfomation()
{
    return mDrive && mDrive->SetLLSModePage(mList.data());
}

uint16_t CLlsp::word(int offset) const
{
    return uint16_t(mList[size_t(offset)] << 8 | mList[size_t(offset) + 1]);
}

void CLlsp::setWord(int offset, uint16_t value)
{
    put16(mList, offset, value);
}

// A zero denominator gives 0.0 instead of a division by zero, so a result of 0 can also mean a
// field that was never filled.
double CLlsp::ratio(int offset) const
{
    const uint16_t den = word(offset + 2);
    return den == 0 ? 0.0 : double(word(offset)) / double(den);
}

// Converts before it writes, so a refused value changes neither the ratio nor its flags. Success
// also clears the flag pair, which makes the drive use the new value: SetReadPower(1.4) stores 7
// and 5 and turns PowerFlags 0x7F into 0x4F.
bool CLlsp::setRatio(int offset, double value, int flagOffset, int flagShift)
{
    uint16_t num = 0, den = 1;
    if (!CalcIrreduciblefraction(value, &num, &den))
        return false;
    putRatio(mList, offset, num, den);
    setFlagPair(flagOffset, flagShift, true);
    return true;
}

bool CLlsp::flagPairClear(int offset, int shift) const
{
    return ((mList[size_t(offset)] >> shift) & 3) == 0;
}

// The sense is inverted: enabling clears both bits, disabling sets both. The other three pairs in
// the byte are kept.
void CLlsp::setFlagPair(int offset, int shift, bool enabled)
{
    uint8_t& byte = mList[size_t(offset)];
    byte = enabled ? uint8_t(byte & ~(3 << shift)) : uint8_t(byte | (3 << shift));
}

// Not the opposite of flagPairClear: for a pair holding 1 or 2 both return false.
bool CLlsp::bitPairSet(int offset, int shift) const
{
    return ((mList[size_t(offset)] >> shift) & 3) == 3;
}

bool CLlsp::GetEnableRPower() const
{
    return flagPairClear(PowerFlags, 4);
}
void CLlsp::SetEnableRPower(bool on)
{
    setFlagPair(PowerFlags, 4, on);
}
bool CLlsp::GetEnableBPower() const
{
    return flagPairClear(PowerFlags, 2);
}
void CLlsp::SetEnableBPower(bool on)
{
    setFlagPair(PowerFlags, 2, on);
}
bool CLlsp::GetEnablePPower() const
{
    return flagPairClear(PowerFlags, 0);
}
void CLlsp::SetEnablePPower(bool on)
{
    setFlagPair(PowerFlags, 0, on);
}
bool CLlsp::GetEnableSledDiv() const
{
    return flagPairClear(SpindleFlags, 2);
}
void CLlsp::SetEnableSledDiv(bool on)
{
    setFlagPair(SpindleFlags, 2, on);
}
bool CLlsp::GetEnableSwFRQ() const
{
    return flagPairClear(SpindleFlags, 0);
}
void CLlsp::SetEnableSwFRQ(bool on)
{
    setFlagPair(SpindleFlags, 0, on);
}
bool CLlsp::GetEnableSwAMP() const
{
    return flagPairClear(SwingFlags, 6);
}
void CLlsp::SetEnableSwAMP(bool on)
{
    setFlagPair(SwingFlags, 6, on);
}
bool CLlsp::GetDRPP() const
{
    return bitPairSet(SwingFlags, 4);
}
bool CLlsp::GetRPOSD() const
{
    return bitPairSet(SwingFlags, 2);
}
bool CLlsp::GetCRPV() const
{
    return bitPairSet(SwingFlags, 0);
}

uint8_t CLlsp::GetLdType() const
{
    return mList[LdType] & 0x0F;
}
// The type shares its byte with other bits, so the high nibble is kept and only the low four bits
// of the argument are stored.
void CLlsp::SetLdType(uint8_t type)
{
    mList[LdType] = uint8_t((mList[LdType] & 0xF0) | (type & 0x0F));
}
void CLlsp::SetWriteSelect(bool on)
{
    mList[WriteSelect] = on ? 1 : 0;
}
bool CLlsp::GetWriteSelect() const
{
    return mList[WriteSelect] == 1;
}
uint8_t CLlsp::GetDSIDE() const
{
    return mList[DSide];
}
int CLlsp::GetSpindleModeNumber() const
{
    return mList[ModeNumber] & 0x07;
}
bool CLlsp::GetEven() const
{
    return (mList[EvenNega] & 0x03) == 2;
}
// Evenness is a two-bit code, 2 for even and 1 for not even, and GetEven reads 0 and 3 as not
// even. The GetNega bit next to it survives: 0x06 becomes 0x05 for SetEven(false).
void CLlsp::SetEven(bool even)
{
    mList[EvenNega] = uint8_t((mList[EvenNega] & ~0x03) | (even ? 2 : 1));
}
bool CLlsp::GetNega() const
{
    return (mList[EvenNega] & 0x04) != 0;
}
void CLlsp::SetNega(bool negative)
{
    mList[EvenNega] = negative ? uint8_t(mList[EvenNega] | 0x04) : uint8_t(mList[EvenNega] & ~0x04);
}
uint16_t CLlsp::GetBytePerWrite() const
{
    return word(BytePerWrite);
}
uint16_t CLlsp::GetSledDiv() const
{
    return word(SledDiv);
}
// Like the ratio setters, storing a divider also enables it; call SetEnableSledDiv(false)
// afterwards to keep the value unused.
void CLlsp::SetSledDiv(uint16_t divider)
{
    setWord(SledDiv, divider);
    setFlagPair(SpindleFlags, 2, true);
}
uint16_t CLlsp::GetSledDiv_Def() const
{
    return word(SledDivDefault);
}
// The page stores thousandths, so a word of 1600 reads as 1.6.
double CLlsp::GetTrackPicth() const
{
    return word(TrackPitch) / 1000.0;
}
double CLlsp::GetLinerVelocity() const
{
    return word(LinerVelocity) / 1000.0;
}
uint16_t CLlsp::GetOverWriteNum() const
{
    return word(OverWrite);
}
void CLlsp::SetOverWriteNum(uint16_t passes)
{
    setWord(OverWrite, passes);
}

double CLlsp::GetReadPower() const
{
    return ratio(ReadPower);
}
bool CLlsp::SetReadPower(double value)
{
    return setRatio(ReadPower, value, PowerFlags, 4);
}
double CLlsp::GetBottomPower() const
{
    return ratio(BottomPower);
}
bool CLlsp::SetBottomPower(double value)
{
    return setRatio(BottomPower, value, PowerFlags, 2);
}
double CLlsp::GetPeakPower() const
{
    return ratio(PeakPower);
}
bool CLlsp::SetPeakPower(double value)
{
    return setRatio(PeakPower, value, PowerFlags, 0);
}
bool CLlsp::SetSpindleRev(double rpm)
{
    return setRatio(SpindleRev, rpm, SpindleFlags, 6);
}
bool CLlsp::SetEncMag(double factor)
{
    return setRatio(EncMag, factor, SpindleFlags, 4);
}
double CLlsp::GetSledRes() const
{
    return ratio(SledRes);
}
double CLlsp::GetSwingFreq() const
{
    return ratio(SwingFreq);
}
bool CLlsp::SetSwingFreq(double value)
{
    return setRatio(SwingFreq, value, SpindleFlags, 0);
}
double CLlsp::GetSwingAmp() const
{
    return ratio(SwingAmp);
}
bool CLlsp::SetSwingAmp(double value)
{
    return setRatio(SwingAmp, value, SwingFlags, 6);
}

// The fallbacks are written first, so both outputs hold usable numbers even on false. If only the
// factor has a zero denominator, speed is already the mode's own while factor stays 45.
bool CLlsp::GetSpindleModeParam(int m, double* speed, double* factor) const
{
    *speed = 4500.0;
    *factor = 45.0;
    if (m < 0 || m >= kModeCount)
        return false;
    const int at = Modes + kModeBytes * m;
    if (word(at + 2) == 0)
        return false;
    *speed = ratio(at);
    if (word(at + 6) == 0)
        return false;
    *factor = ratio(at + 4);
    return true;
}

// Returns 0 for an index outside the table, which cannot be told from a stored 0.
uint16_t CLlsp::GetModeRev(int m) const
{
    return m >= 0 && m < kModeCount ? word(Modes + kModeBytes * m + 8) : 0;
}

int CLlsp::GetRotEncSelect() const
{
    for (int m = 0; m < 7; ++m) {
        const int at = Modes + kModeBytes * m;
        // Compares raw bytes, not quotients: 14/10 would not match 7/5. Both ratios must agree,
        // since modes can share a factor, as the default entries 0 and 2 do with 36/1.
        if (std::equal(mList.begin() + at, mList.begin() + at + 4, mList.begin() + SpindleRev) &&
            std::equal(mList.begin() + at + 4, mList.begin() + at + 8, mList.begin() + EncMag))
            return m;
    }
    return 0;
}

// Copies the entry byte for byte, which is what lets GetRotEncSelect find it again, then enables
// both fields. An index outside the table changes nothing, and ModeNumber is not touched.
void CLlsp::SetRotEncSelect(int m)
{
    if (m < 0 || m >= kModeCount)
        return;
    const int at = Modes + kModeBytes * m;
    std::copy(mList.begin() + at, mList.begin() + at + 4, mList.begin() + SpindleRev);
    std::copy(mList.begin() + at + 4, mList.begin() + at + 8, mList.begin() + EncMag);
    setFlagPair(SpindleFlags, 6, true);
    setFlagPair(SpindleFlags, 4, true);
}

bool CLlsp::CalcIrreduciblefraction(double x, uint16_t* num, uint16_t* den)
{
    // The hundredfold is truncated, as the drive's tools always did (0.29 gives 7/25).
    const double hundredfold = x * 100.0;
    // The upper bound keeps the cast to int64_t defined; NaN and infinity are caught before the
    // comparisons.
    if (!std::isfinite(hundredfold) || hundredfold < 0 || hundredfold >= 1e15)
        return false;
    const int64_t n = int64_t(hundredfold);
    // Zero becomes 0/1, so a stored denominator is never 0. For 47.25, n is 4725 and g is 25,
    // giving 189/4.
    const int64_t g = n == 0 ? 100 : std::gcd(n, int64_t(100));
    // The limit applies after reduction: 16384.5 fits as 32769/2, but 16384.25 would need 65537/4
    // and is refused with the outputs untouched.
    if (n / g > 0xFFFF)
        return false;
    *num = uint16_t(n / g);
    *den = uint16_t(100 / g);
    return true;
}
