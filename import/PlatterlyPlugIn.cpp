#include "import/PlatterlyPlugIn.h"

#include "foundation/CAEnvironment.h"
#include "foundation/PlugInFolder.h"
#include "platform/Defaults.h"
#include "platform/Log.h"
#include "plugin/IPlatterlyDataExchanger.h"

#include <QPluginLoader>
#include <QVariantMap>

#include <algorithm>

namespace sw {

namespace {

const QString kDiscsList = QStringLiteral("Discs List");
const QString kFilesList = QStringLiteral("Files List");

bool isListOfMaps(const QVariant& value)
{
    if (value.typeId() != QMetaType::QVariantList)
        return false;
    const QVariantList list = value.toList();
    return std::all_of(list.cbegin(), list.cend(),
                       [](const QVariant& item) { return item.typeId() == QMetaType::QVariantMap; });
}

} // namespace

const QString& PlatterlyPlugIn::fileName()
{
    static const QString name = QStringLiteral("PlatterlyDataExchanger.so");
    return name;
}

const QString& PlatterlyPlugIn::pathSetting()
{
    static const QString key = QStringLiteral("CIPXPlatterlyPlugInPath");
    return key;
}

PlatterlyPlugIn::PlatterlyPlugIn() = default;

// The loader is not unloaded: the instance may still be in use on the loader
// thread, and Qt shares the library between loaders anyway.
PlatterlyPlugIn::~PlatterlyPlugIn() = default;

QString PlatterlyPlugIn::plugInPath()
{
    const QString setting = Defaults::standard().stringForKey(pathSetting());
    if (!setting.isNull())
        return setting;
    return PlugInFolder::locate(CAEnvironment::roots().plugInFolders, fileName());
}

IPlatterlyDataExchanger* PlatterlyPlugIn::createTWFPlugInInstance()
{
    if (m_searched)
        return m_instance;
    m_searched = true;

    const QString path = plugInPath();
    if (path.isEmpty())
        return nullptr;
    // A library made for another interface is never opened, and the file checked
    // is the file loaded: a relative setting would be found by Qt's library search.
    QString reason;
    PlugInFolder::Loaded plugIn =
        PlugInFolder::load(path, CAEnvironment::roots().plugInFolders, IPlatterlyDataExchanger_iid, &reason);
    auto* instance = qobject_cast<IPlatterlyDataExchanger*>(plugIn.root);
    if (!instance) {
        SW_LOG() << "disc-catalogue plug-in not loaded:"
                 << (plugIn.root ? QStringLiteral("%1 is no disc-catalogue plug-in").arg(path) : reason);
        if (plugIn.loader)
            plugIn.loader->unload();
        return nullptr;
    }
    m_loader = std::move(plugIn.loader);
    m_instance = instance;
    return m_instance;
}

std::optional<PlatterlyPlugIn::Catalogue> PlatterlyPlugIn::readCatalogue() const
{
    if (!m_instance)
        return std::nullopt;
    const std::optional<QVariantMap> answer = m_instance->CIPXPlatterlyData();
    if (!answer)
        return std::nullopt;
    // The sheet looks up a disc's files by the disc's row: the lists must match.
    const QVariant discs = answer->value(kDiscsList);
    const QVariant files = answer->value(kFilesList);
    if (!isListOfMaps(discs) || files.typeId() != QMetaType::QVariantList)
        return std::nullopt;
    Catalogue catalogue{discs.toList(), files.toList()};
    if (catalogue.discs.size() != catalogue.files.size() ||
        !std::all_of(catalogue.files.cbegin(), catalogue.files.cend(), isListOfMaps))
        return std::nullopt;
    return catalogue;
}

void PlatterlyPlugIn::loadData()
{
    m_catalogue = readCatalogue();
    if (m_catalogue)
        m_imported = true;
}

} // namespace sw
