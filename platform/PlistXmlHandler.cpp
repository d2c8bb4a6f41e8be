/*
 * Turns a date's milliseconds into a QDateTime for handlers that override only date().
 */
#include "platform/PlistXmlHandler.h"

#include "platform/PlistDate.h"

#include <QDateTime>

namespace sw {

PlistXmlHandler::~PlistXmlHandler() = default;

void PlistXmlHandler::dateMSecs(qint64 msecsSince1970)
{
    date(PlistDate::toDateTime(msecsSince1970));
}

} // namespace sw
