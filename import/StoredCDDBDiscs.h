#pragma once
// The discs the CDDB lookup stored in the user defaults ("FTCDDBDiscs", with
// the track lists at the same positions in "FTCDDBSongs"), as the audio-CD
// sheet shows them.

#include "import/TrackTable.h"

#include <QVariantList>

namespace sw {

struct StoredCDDBDiscs
{
    QList<QVariantMap> discs; // "Name", "CDDisc", "DISC CDDB ID"
    std::vector<TrackList> trackLists;

    // Entries that are no dictionary are skipped with the track list at their
    // position; a track list or a track of the wrong shape shows as empty.
    static StoredCDDBDiscs fromValues(const QVariant& discs, const QVariant& songs);
    // From the shared user defaults; nothing unless "FTCDDBDiscs" holds an array.
    static StoredCDDBDiscs fromPreferences();
    // Whether a stored disc has this "DISC CDDB ID".
    static bool isDiscPresent(const QString& discId);
};

} // namespace sw
