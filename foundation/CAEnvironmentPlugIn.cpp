// The optional image-filter plug-in of CAEnvironment, loaded as a Qt plug-in
// from the installation's own plug-in folders only.
#include "foundation/CAEnvironment.h"

#include "foundation/ITintwell.h"
#include "foundation/PlugInFolder.h"
#include "platform/Log.h"

#include <QFileInfo>
#include <QPluginLoader>

namespace {
const QString kPlugInFile = QStringLiteral("Tintwell.so");
}

QString CAEnvironment::plugInTWFPath() const
{
    return sw::PlugInFolder::locate(roots().plugInFolders, kPlugInFile);
}

ITintwell* CAEnvironment::createTWFPlugInInstance()
{
    const QString path = plugInTWFPath();
    if (path.isEmpty() || !QFileInfo::exists(path))
        return nullptr;
    // Its metadata is read first: a library made for another interface never runs.
    QString reason;
    sw::PlugInFolder::Loaded plugIn =
        sw::PlugInFolder::load(path, roots().plugInFolders, ITintwell_iid, &reason);
    ITintwell* instance = qobject_cast<ITintwell*>(plugIn.root);
    if (!instance) {
        SW_LOG() << "image-filter plug-in not loaded:"
                 << (plugIn.root ? QStringLiteral("%1 is no image-filter plug-in").arg(path) : reason);
        if (plugIn.loader)
            plugIn.loader->unload();
        return nullptr;
    }
    m_twfLoader = std::move(plugIn.loader);
    return instance;
}

ITintwell* CAEnvironment::sharedTWFInstance()
{
    CAEnvironment& shared = sharedEnvironment();
    if (!shared.m_twfInstance)
        shared.m_twfInstance = shared.createTWFPlugInInstance();
    return shared.m_twfInstance;
}

QString CAEnvironment::plugInTWFBundleVersion() const
{
    return sw::PlugInFolder::metaData(plugInTWFPath(), roots().plugInFolders)
        .value(QStringLiteral("CFBundleVersion"))
        .toString();
}
