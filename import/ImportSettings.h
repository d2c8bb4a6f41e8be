#pragma once
// The user defaults the import panes, sheets and open panels share: the
// "refill the data holders after an import" switch, which every sheet's check
// box and the picture-folder panel's show, and the panes' split positions.

#include <QString>

#include <optional>
#include <utility>

namespace sw {
class Defaults;
}

namespace ImportSettings {

inline const QString AutomaticallyRearrangeDataHoldersKey =
    QStringLiteral("FTAutomaticallyRearrangeDataHolders");
inline const QString SplitPositionKey = QStringLiteral("FTImportSplitPosition");

// Absent means off.
bool automaticallyRearrangeDataHolders(const sw::Defaults& defaults);
bool automaticallyRearrangeDataHolders();
// Stores the switch and writes the defaults.
void setAutomaticallyRearrangeDataHolders(bool on, sw::Defaults& defaults);
void setAutomaticallyRearrangeDataHolders(bool on);

// The heights of a pane's source area and preview, stored as whole numbers
// under pane name + "_top" and + "_bottom" (the other panes' entries stay).
void saveSplitPosition(const QString& paneName, double top, double bottom, sw::Defaults& defaults);
void saveSplitPosition(const QString& paneName, double top, double bottom);
// Both heights, or none unless both are stored.
std::optional<std::pair<int, int>> splitPosition(const QString& paneName, const sw::Defaults& defaults);
std::optional<std::pair<int, int>> splitPosition(const QString& paneName);

} // namespace ImportSettings
