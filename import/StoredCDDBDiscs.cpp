/*
 * Turns two parallel lists from the user defaults into discs with their track lists, checking the
 * type of each value before using it. fromPreferences() feeds the stored values to fromValues(),
 * and isDiscPresent() reads them afresh on every call, so no state is kept between calls.
 */
#include "import/StoredCDDBDiscs.h"

#include "platform/Defaults.h"

namespace sw {

StoredCDDBDiscs StoredCDDBDiscs::fromValues(const QVariant& discs, const QVariant& songs)
{
    StoredCDDBDiscs stored;
    if (discs.typeId() != QMetaType::QVariantList)
        return stored;
    const QVariantList discList = discs.toList();
    // Anything but a list here counts as no track lists; the discs are still kept, each with an
    // empty one.
    const QVariantList songLists =
        songs.typeId() == QMetaType::QVariantList ? songs.toList() : QVariantList();
    for (qsizetype i = 0; i < discList.size(); ++i) {
        if (discList.at(i).typeId() != QMetaType::QVariantMap)
            continue;
        // The disc and its track list are appended in the same pass, so equal positions in the two
        // results belong together even after a skipped entry.
        stored.discs.append(discList.at(i).toMap());
        TrackList list;
        if (i < songLists.size() && songLists.at(i).typeId() == QMetaType::QVariantList) {
            const QVariantList tracks = songLists.at(i).toList();
            for (const QVariant& track : tracks)
                list.tracks.append(track.typeId() == QMetaType::QVariantMap ? track.toMap() : QVariantMap());
        }
        stored.trackLists.push_back(std::move(list));
    }
    return stored;
}

StoredCDDBDiscs StoredCDDBDiscs::fromPreferences()
{
    const Defaults& defaults = Defaults::standard();
    return fromValues(defaults.objectForKey(QStringLiteral("FTCDDBDiscs")),
                      defaults.objectForKey(QStringLiteral("FTCDDBSongs")));
}

bool StoredCDDBDiscs::isDiscPresent(const QString& discId)
{
    const StoredCDDBDiscs stored = fromPreferences();
    for (const QVariantMap& disc : stored.discs) {
        if (disc.value(QStringLiteral("DISC CDDB ID")).toString() == discId)
            return true;
    }
    return false;
}

} // namespace sw
