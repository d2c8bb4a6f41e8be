#pragma once
// The plug-in's root object: answers the catalogue of the user's Platterly
// store. Holds nothing between calls and logs nothing.

#include "plugin/IPlatterlyDataExchanger.h"

#include <QObject>

class CIPXMain : public QObject, public IPlatterlyDataExchanger
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID IPlatterlyDataExchanger_iid FILE "PlatterlyDataExchanger.json")
    Q_INTERFACES(IPlatterlyDataExchanger)

public:
    std::optional<QVariantMap> CIPXPlatterlyData() const override;
};
