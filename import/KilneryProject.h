#pragma once
// Track lists from projects of the disc-burning application Kilnery, read
// through its scripting interface as the disc description it gives. This
// system has no such application, so the default bridge answers none and a
// project gives no records; tests give fakes.

#include <QString>
#include <QVariantList>

#include <memory>
#include <optional>

namespace sw {

class KilneryBridge
{
public:
    virtual ~KilneryBridge();
    // The application's name as scripts address it; none when it is not installed.
    virtual std::optional<QString> applicationName() = 0;
    // The text result of a script; none when it fails.
    virtual std::optional<QString> runScript(const QString& source) = 0;

    static KilneryBridge& shared();
    // Null puts the default back (tests).
    static void setShared(std::unique_ptr<KilneryBridge> bridge);
};

// The disc description of the project at `projectPath`; none without the
// application or when the script fails.
std::optional<QString> loadKilneryData(const QString& projectPath, KilneryBridge& bridge);

// The track records ("PlayList Name", "Name", "Total Time") of a disc
// description: lines split at "\r", the disc name on the second line up to its
// first tab, then one record per line holding at least three tabs.
QVariantList parseKilneryDiscDescription(const std::optional<QString>& description);

} // namespace sw
