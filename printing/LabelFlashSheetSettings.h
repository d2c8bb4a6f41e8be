#pragma once
// What the print sheet's LabelFlash controls read from and set through the
// shared LabelFlash controller: the drive list, the selected drive's disc and
// mode page, the speed items, and the pass count each quality asks for.
// Main thread, while no job runs (the controller refuses its queries then).

#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

class CCDLabelFlashPrinting;
class CLlsp;

struct LabelFlashSpeedItem
{
    QString title;
    // A rotation mode the page cannot give is listed but cannot be chosen.
    bool enabled = true;
};

class LabelFlashSheetSettings
{
public:
    // The quality tags of the sheet's quality pop-up.
    enum Quality { Draft = 0, Normal = 1, Best = 2 };

    explicit LabelFlashSheetSettings(CCDLabelFlashPrinting& controller);

    // The drives' "User Name"s; finds the drives again when the list was forgotten.
    QStringList deviceNames();
    // Selects drive `index` of the list and reads its device information.
    bool selectDevice(int index);
    // Ready, table of contents and mode page read: a LabelFlash disc is there.
    bool readDeviceInformation();
    bool discPresent() const { return mDiscPresent; }

    // One item per rotation mode of the page, item index = mode number.
    std::vector<LabelFlashSpeedItem> speedItems() const;
    // The page's selected mode; -1 when the page lists no modes.
    int selectedSpeed() const;
    bool applySpeed(int speedIndex);
    // Sends the pass count of the quality at that speed and stores the tag.
    bool applyQuality(int speedIndex, int qualityTag);

    // Passes for a speed and quality tag: at least 1, at most 65535.
    static uint16_t passCount(const CLlsp& page, int speedIndex, int qualityTag);
    static QString speedTitle(double rpm, double factor);
    // "FTLFPrintQuality", Normal when unset.
    static int storedQuality();

private:
    CCDLabelFlashPrinting& mController;
    bool mDiscPresent = false;
};
