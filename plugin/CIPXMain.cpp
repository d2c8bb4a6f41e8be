#include "plugin/CIPXMain.h"

#include "plugin/PlatterlyStore.h"

std::optional<QVariantMap> CIPXMain::CIPXPlatterlyData() const
{
    return cipx::PlatterlyStore::read(cipx::PlatterlyStore::userStorePath());
}
