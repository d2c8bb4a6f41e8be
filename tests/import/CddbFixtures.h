#pragma once
// The three-track disc the CDDB tests look up: its table of contents as a
// ".TOC.plist" file, and the server's answers about it.
#include "platform/Defaults.h"
#include "platform/PropertyList.h"

#include <QByteArray>
#include <QFile>

namespace sw::test::cddb {

// A read reply: the entry's lines under the "210" head, ended by ".".
inline QByteArray entry(const QByteArray& categoryAndId, const QByteArray& lines)
{
    return "210 " + categoryAndId + " CD database entry follows (until terminating `.')\r\n# xmcd\r\n#\r\n" +
           lines + ".\r\n";
}

inline const QByteArray kTitles = "DTITLE=Band / Record\r\nTTITLE0=One\r\nTTITLE1=Two\r\nTTITLE2=Three\r\n";

// Three audio tracks of 200 seconds each, from block 0.
inline bool writeThreeTrackToc(const QString& path)
{
    QVariantList tracks;
    for (int start : {0, 15000, 30000})
        tracks.append(QVariantMap{{"Start Block", start}, {"Data", false}});
    const QVariantMap session{{"Leadout Block", 45000}, {"Track Array", tracks}};
    QFile file(path);
    const QByteArray bytes = sw::PropertyList::writeXml(QVariantMap{{"Sessions", QVariantList{session}}});
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// No disc stored yet; lookups go to the server at `address` as user "tester".
inline void startAfresh(const QString& address)
{
    sw::Defaults& defaults = sw::Defaults::standard();
    defaults.removeObjectForKey("FTCDDBDiscs");
    defaults.removeObjectForKey("FTCDDBSongs");
    defaults.setString(address, "FTCDDBServer");
    defaults.setString("tester", "FTCDDBUserName");
}

} // namespace sw::test::cddb
