#pragma once
// The disc-catalogue plug-in's protocol. The host and the plug-in each build
// against this one declaration and share nothing else: the host reads the IID
// from the plug-in's metadata before loading it, then checks its root object
// with qobject_cast.

#include <QObject>
#include <QVariantMap>
#include <QtPlugin>

#include <optional>

class IPlatterlyDataExchanger
{
public:
    virtual ~IPlatterlyDataExchanger() = default;

    // The whole catalogue, read afresh: "Discs List" (maps with "Folder Name")
    // and, parallel to it, "Files List" (one list of file maps per disc).
    // Nothing when the catalogue cannot be read. Safe to call from several
    // threads at once; the answer belongs to the caller.
    virtual std::optional<QVariantMap> CIPXPlatterlyData() const = 0;
};

#define IPlatterlyDataExchanger_iid "com.quoinmark.Sleevewright.IPlatterlyDataExchanger/1.0"
Q_DECLARE_INTERFACE(IPlatterlyDataExchanger, IPlatterlyDataExchanger_iid)
