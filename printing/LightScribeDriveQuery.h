#pragma once
// What the LightScribe host library tells of one drive and its disc, asked
// the way the drive information window asks: names first, then the disc. A
// failing step leaves the later fields empty, puts the library's message in
// place of the media version and opens the tray so the disc can be seen to.
// Blocks on the drive: run it off the main thread.

#include <QString>

struct LightScribeDriveInfo
{
    QString displayName;
    QString vendorName;
    QString productName;
    // The disc's media version, or the message of the code that stopped the query.
    QString mediaVersion;
    int errorCode = 0; // 0 when every step succeeded
};

// enumerationIndex: the drive's index in the library's enumeration.
LightScribeDriveInfo queryLightScribeDrive(int enumerationIndex);
