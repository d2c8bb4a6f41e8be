#pragma once
// The text of a smart field: its data format applied to a value holding the
// page number, the page count and a date. "#" codes: #p/#P the page number,
// #c/#C the page count, #A/#a the page number as an upper- or lower-case
// letter, #d/#D the date in the user's locale; any other "#x" vanishes and a
// final "#" stays. A format without codes is a calendar format for the date
// (the calendar-date conversions, read by our own interpreter); the empty format
// gives the value's plain text. The format is never handed to a printf-,
// strftime- or QDateTime-style formatter.

#include "foundation/CDDString.h"

#include <QDateTime>
#include <QLocale>

class CDDVariant;

CDDString FormatValue(const CDDVariant& value, const CDDString& format);

// The calendar-date conversions %a %A %b %B %c %d %e %F %H %I %j %m %M %p %S
// %w %x %X %y %Y %Z %z %%, names from the locale; unknown conversions are
// copied. They differ from strftime's where the calendar format does: %e is
// the day without padding, %F the milliseconds (000-999), %c is "%X %x".
// Zone texts are the date's own zone.
QString FormatCalendar(const QDateTime& date, const QString& format,
                       const QLocale& locale = QLocale::system());
