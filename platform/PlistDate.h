#pragma once
// Dates of property lists: the XML text form "2001-01-01T00:00:00Z" and the binary form,
// seconds since 2001-01-01 00:00:00 UTC. Computed by hand (proleptic Gregorian calendar) so
// that reading a 40 MB library does not build a QDate per value.

#include <QByteArray>
#include <QByteArrayView>
#include <QtGlobal>
#include <optional>

class QDateTime;

namespace sw::PlistDate {

// 2001-01-01T00:00:00Z in milliseconds since 1970.
constexpr qint64 kReferenceMSecs = 978307200000LL;

// "YYYY-MM-DDTHH:MM:SSZ" (a year of four or more digits, optionally negative) to milliseconds
// since 1970; nullopt when the text is not such a date.
std::optional<qint64> parseText(QByteArrayView text);
// Appends the text form of a time (whole seconds, rounded down).
void appendText(QByteArray& out, qint64 msecsSince1970);

// Whether both forms can hold the time: within about 31,000 years of 2001.
bool isRepresentable(qint64 msecsSince1970);

// Binary form; nullopt for NaN, infinities and times that are not representable.
std::optional<qint64> fromReferenceSeconds(double seconds);
double toReferenceSeconds(qint64 msecsSince1970);

QDateTime toDateTime(qint64 msecsSince1970);

} // namespace sw::PlistDate
