/*
 * Keeps two settings in the user defaults: a boolean switch and one dictionary with the split
 * heights of the panes. Each operation comes in two forms, one working on the defaults it is given
 * and one passing the standard defaults to it. Both kinds of write synchronize the defaults before
 * returning.
 */
#include "import/ImportSettings.h"

#include "platform/Defaults.h"

#include <QVariantMap>

#include <cmath>
#include <limits>

namespace ImportSettings {

namespace {

QString topKey(const QString& paneName)
{
    return paneName + QStringLiteral("_top");
}

QString bottomKey(const QString& paneName)
{
    return paneName + QStringLiteral("_bottom");
}

// The type is checked besides the conversion because a string such as "120" would convert too.
// Missing, negative or larger than int values count as not stored.
std::optional<int> storedHeight(const QVariantMap& positions, const QString& key)
{
    const QVariant value = positions.value(key);
    bool ok = false;
    const qlonglong height = value.toLongLong(&ok);
    if (!ok || (value.typeId() != QMetaType::LongLong && value.typeId() != QMetaType::Int) || height < 0 ||
        height > std::numeric_limits<int>::max())
        return std::nullopt;
    return int(height);
}

} // namespace

bool automaticallyRearrangeDataHolders(const sw::Defaults& defaults)
{
    return defaults.boolForKey(AutomaticallyRearrangeDataHoldersKey);
}

bool automaticallyRearrangeDataHolders()
{
    return automaticallyRearrangeDataHolders(sw::Defaults::standard());
}

void setAutomaticallyRearrangeDataHolders(bool on, sw::Defaults& defaults)
{
    defaults.setBool(on, AutomaticallyRearrangeDataHoldersKey);
    defaults.synchronize();
}

void setAutomaticallyRearrangeDataHolders(bool on)
{
    setAutomaticallyRearrangeDataHolders(on, sw::Defaults::standard());
}

void saveSplitPosition(const QString& paneName, double top, double bottom, sw::Defaults& defaults)
{
    // Panes share this dictionary, so saving starts from the stored one; writing a fresh map would
    // drop the other panes' heights.
    QVariantMap positions = defaults.dictionaryForKey(SplitPositionKey);
    // The fraction is cut off, not rounded: 120.9 is stored as 120, in an integer type that
    // storedHeight accepts.
    positions.insert(topKey(paneName), qlonglong(std::trunc(top)));
    positions.insert(bottomKey(paneName), qlonglong(std::trunc(bottom)));
    defaults.setObject(positions, SplitPositionKey);
    defaults.synchronize();
}

void saveSplitPosition(const QString& paneName, double top, double bottom)
{
    saveSplitPosition(paneName, top, bottom, sw::Defaults::standard());
}

std::optional<std::pair<int, int>> splitPosition(const QString& paneName, const sw::Defaults& defaults)
{
    const QVariantMap positions = defaults.dictionaryForKey(SplitPositionKey);
    const auto top = storedHeight(positions, topKey(paneName));
    const auto bottom = storedHeight(positions, bottomKey(paneName));
    if (!top || !bottom)
        return std::nullopt;
    return std::pair(*top, *bottom);
}

std::optional<std::pair<int, int>> splitPosition(const QString& paneName)
{
    return splitPosition(paneName, sw::Defaults::standard());
}

} // namespace ImportSettings
