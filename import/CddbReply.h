#pragma once
// The CDDB server's replies (the query and read commands over HTTP), read by
// pure functions. A reply is decoded once: UTF-8 when valid (protocol level 6),
// Latin-1 otherwise. Lines lose their CR; keys match at line starts; a key
// repeated over lines is one value, concatenated, as the database format says.

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <optional>

namespace sw::CddbReply {

struct Match
{
    QString category;
    QString discId;
    QStringList titleWords; // the match's title split at blanks
};

struct ReadData
{
    std::optional<QString> year;
    QMap<int, QString> titles; // by track number, from 0
};

QString decode(const QByteArray& body);
QStringList lines(const QString& text);

// What may enter a read request: a lower-case word, eight hexadecimal digits.
bool isCategory(const QString& text);
bool isDiscId(const QString& text);

// 200: the match on the status line; 210 and 211: the first listed match.
// Anything else, or a match whose category or id is malformed: none.
std::optional<Match> parseQuery(const QString& text);
// 210 with its terminating "." line; otherwise none.
std::optional<ReadData> parseRead(const QString& text);

// The disc with the match's "Genre", "CD ID", "CD Disc Name", "CD Artist" and "CD Name".
QVariantMap withMatch(QVariantMap disc, const Match& match);
// The start blocks the query sends: "CD Disc Offsets" when the disc has them
// (data tracks counted), else each audio track's "Track Offset".
QStringList discOffsets(const QVariantMap& disc);
// The disc with "Year" and the titled tracks, each audio track titled by its
// place among all the tracks of the disc.
QVariantMap withReadData(QVariantMap disc, const ReadData& data);

} // namespace sw::CddbReply
