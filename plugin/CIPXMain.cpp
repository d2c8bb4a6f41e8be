/*
 * Reads the user's store afresh with default limits; a missing store answers nothing silently, a
 * refusal with a reason is logged.
 */
#include "plugin/CIPXMain.h"

#include "plugin/PlatterlyStore.h"

std::optional<QVariantMap> CIPXMain::CIPXPlatterlyData() const
{
    QString refused;
    std::optional<QVariantMap> catalogue =
        cipx::PlatterlyStore::read(cipx::PlatterlyStore::userStorePath(), {}, &refused);
    if (!catalogue && !refused.isEmpty())
        qWarning().noquote() << "Platterly catalogue not read:" << refused;
    return catalogue;
}
