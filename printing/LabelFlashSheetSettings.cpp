/*
 * Connects the print sheet's drive, speed and quality choices to the LabelFlash controller. A
 * drive is selected first, which also reads its disc and mode page; the speed items and pass
 * counts are then worked out from that page. The chosen quality is kept in the user defaults,
 * separately from what the drive accepts.
 */
#include "printing/LabelFlashSheetSettings.h"

#include "platform/Defaults.h"
#include "platform/Strings.h"
#include "printing/CCDLabelFlashPrinting.h"
#include "printing/CLlsp.h"

#include <algorithm>
#include <cmath>

namespace {

const QString kQualityKey = QStringLiteral("FTLFPrintQuality");

// Held to what the page's 16-bit field carries, and at least one pass: no
// passes would give a job that cannot burn anything.
uint16_t passesWithin(double passes)
{
    // Written as a negation so that NaN also ends up as 1.
    if (!(passes >= 1.0))
        return 1;
    return uint16_t(std::min(passes, 65535.0));
}

} // namespace

LabelFlashSheetSettings::LabelFlashSheetSettings(CCDLabelFlashPrinting& controller) : mController(controller)
{
}

QStringList LabelFlashSheetSettings::deviceNames()
{
    QStringList names;
    // A device without a name still adds an empty entry, so list positions keep matching the
    // device order.
    for (const QVariant& device : mController.isLabelFlashDevicePrecent())
        names.append(device.toMap().value(QStringLiteral("User Name")).toString());
    return names;
}

bool LabelFlashSheetSettings::selectDevice(int index)
{
    // An index means nothing against an empty list, so the drives are looked up first.
    if (mController.driver().deviceList().isEmpty())
        mController.isLabelFlashDevicePrecent();
    mController.selectLabelFlashDevice(index);
    return readDeviceInformation();
}

// The chain stops at its first failure: the table of contents is not read from a drive that is not
// ready, nor the mode page without the table of contents. The result is kept for discPresent().
bool LabelFlashSheetSettings::readDeviceInformation()
{
    // Readiness is refused while a job runs, so the job's drive is left alone.
    mDiscPresent = mController.driver().selectedIndex() >= 0 && mController.isLabelFlashDeviceReady() &&
                   mController.driver().ReadToc() && mController.GetLLS().GetLLSPageInfomation();
    return mDiscPresent;
}

std::vector<LabelFlashSpeedItem> LabelFlashSheetSettings::speedItems() const
{
    const CLlsp& page = mController.GetLLS();
    std::vector<LabelFlashSpeedItem> items;
    for (int mode = 0; mode < page.GetSpindleModeNumber(); ++mode) {
        double rpm = 0, factor = 0;
        if (page.GetSpindleModeParam(mode, &rpm, &factor))
            items.push_back({speedTitle(rpm, factor), true});
        else
            items.push_back({swTr("Mode %1 (unavailable)").arg(mode), false});
    }
    return items;
}

int LabelFlashSheetSettings::selectedSpeed() const
{
    const CLlsp& page = mController.GetLLS();
    return page.GetSpindleModeNumber() > 0 ? page.GetRotEncSelect() : -1;
}

bool LabelFlashSheetSettings::applySpeed(int speedIndex)
{
    // The range is checked before the cast, which would turn -1 into 65535.
    return speedIndex >= 0 && speedIndex < CLlsp::kModeCount &&
           mController.setLabelFlashSpeed(uint16_t(speedIndex));
}

bool LabelFlashSheetSettings::applyQuality(int speedIndex, int qualityTag)
{
    // Stored before the job check, so the choice is remembered even when the pass count is not
    // sent.
    sw::Defaults::standard().setInteger(qualityTag, kQualityKey);
    if (mController.isProgressLaunching())
        return false;
    return mController.setOverWriteNum(passCount(mController.GetLLS(), speedIndex, qualityTag));
}

uint16_t LabelFlashSheetSettings::passCount(const CLlsp& page, int speedIndex, int qualityTag)
{
    const bool known = speedIndex >= 0 && speedIndex < CLlsp::kModeCount;
    double base = known ? page.GetModeRev(speedIndex) : 0;
    double rpm = 0, factor = 0;
    // Falls back to a count computed from the mode's rpm when the page gives 0. The divisor is
    // checked first, and a result truncated to 0 is raised to 1 below.
    if (base == 0 && known && page.GetSpindleModeParam(speedIndex, &rpm, &factor) &&
        page.GetSledDiv_Def() != 0)
        base = std::trunc(page.GetSledRes() * 5.0 * rpm / page.GetSledDiv_Def() / 33000.0);
    // A base of 3 gives 3 passes for Draft, 7 for Normal (7.5 truncated) and 12 for Best. A tag
    // outside these three gets 5 at any speed.
    switch (qualityTag) {
    case Draft:
        return passesWithin(base);
    case Normal:
        return passesWithin(std::trunc(base * 2.5));
    case Best:
        return passesWithin(base * 4);
    default:
        return 5;
    }
}

QString LabelFlashSheetSettings::speedTitle(double rpm, double factor)
{
    // The rpm is truncated and padded to four digits: 660.9 and 1.5 give "0660rpm/1.50x".
    return QString::asprintf("%04drpm/%.02fx", int(rpm), factor);
}

int LabelFlashSheetSettings::storedQuality()
{
    const sw::Defaults& defaults = sw::Defaults::standard();
    // Draft is stored as 0, so presence is asked for separately instead of reading 0 as unset.
    return defaults.hasStoredValue(kQualityKey) ? int(defaults.integerForKey(kQualityKey)) : Normal;
}
