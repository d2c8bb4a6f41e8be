#pragma once
// The application's log. Failures are written as free text; some diagnostics
// only when the user default "FTDebugMode" is on (the settings store sets it).

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(swLog)

namespace sw::Log {

bool debugMode();
void setDebugMode(bool on);

} // namespace sw::Log

// Always written.
#define SW_LOG() qCWarning(swLog).noquote()
// Notes for whoever looks into a problem: written only when the category's
// debug messages are asked for (QT_LOGGING_RULES="sleevewright.debug=true").
#define SW_NOTE() qCDebug(swLog).noquote()
// Written only in debug mode.
#define SW_DEBUG_LOG()                                                                                       \
    if (!::sw::Log::debugMode()) {                                                                           \
    } else                                                                                                   \
        qCWarning(swLog).noquote()
