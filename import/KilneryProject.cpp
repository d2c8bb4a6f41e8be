/*
 * Fetches a disc description by running a script through a bridge, and turns such a description
 * into track records. The two steps are separate, but the optional result of the first fits the
 * second, where none gives an empty list. The shared bridge starts as one that answers none, so
 * there is an object to refer to from the first call.
 */
#include "import/KilneryProject.h"

namespace sw {

namespace {

class NoKilnery : public KilneryBridge
{
public:
    std::optional<QString> applicationName() override { return std::nullopt; }
    std::optional<QString> runScript(const QString&) override { return std::nullopt; }
};

// Returns the owning pointer by reference so that setShared can replace it. Replacing destroys the
// old bridge, so a reference from shared() must not be kept across that call.
std::unique_ptr<KilneryBridge>& sharedBridge()
{
    static std::unique_ptr<KilneryBridge> bridge = std::make_unique<NoKilnery>();
    return bridge;
}

} // namespace

KilneryBridge::~KilneryBridge() = default;

KilneryBridge& KilneryBridge::shared()
{
    return *sharedBridge();
}

void KilneryBridge::setShared(std::unique_ptr<KilneryBridge> bridge)
{
    sharedBridge() = bridge ? std::move(bridge) : std::make_unique<NoKilnery>();
}

std::optional<QString> loadKilneryData(const QString& projectPath, KilneryBridge& bridge)
{
    if (projectPath.isEmpty())
        return std::nullopt;
    const std::optional<QString> application = bridge.applicationName();
    if (!application)
        return std::nullopt;
    // Version 5 takes the path without its leading separator.
    QString file = application->contains(QLatin1String("5.")) ? projectPath.mid(1) : projectPath;
    // With the cut above, "/Music/a" becomes "Music:a" for version 5 and ":Music:a" otherwise.
    file.replace(QLatin1Char('/'), QLatin1Char(':'));
    QString script =
        QStringLiteral("tell application \"<app>\"\n open file \"<file>\" with server mode\n get "
                       "description of current disc\n end tell");
    script.replace(QLatin1String("<app>"), *application);
    script.replace(QLatin1String("<file>"), file);
    return bridge.runScript(script);
}

QVariantList parseKilneryDiscDescription(const std::optional<QString>& description)
{
    QVariantList records;
    if (!description)
        return records;
    const QStringList lines = description->split(QLatin1Char('\r'));
    if (lines.size() < 2)
        return records;
    const QString discName = lines.at(1).section(QLatin1Char('\t'), 0, 0);
    for (qsizetype i = 2; i < lines.size(); ++i) {
        const QStringList fields = lines.at(i).split(QLatin1Char('\t'));
        if (fields.size() < 4)
            continue; // fewer than three tabs: not a track line
        // The second and fourth columns are not used: "Song", "x", "3:10", "y" gives the name
        // "Song" and the time "3:10".
        records.append(QVariantMap{{QStringLiteral("PlayList Name"), discName},
                                   {QStringLiteral("Name"), fields.at(0)},
                                   {QStringLiteral("Total Time"), fields.at(2)}});
    }
    return records;
}

} // namespace sw
