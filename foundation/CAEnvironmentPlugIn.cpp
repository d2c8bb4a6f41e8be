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
    const QStringList folders = roots().plugInFolders;
    QString reason;
    if (path.isEmpty() || !QFileInfo::exists(path))
        return nullptr;
    if (!sw::PlugInFolder::isTrusted(path, folders, &reason)) {
        SW_LOG() << "image-filter plug-in not loaded:" << reason;
        return nullptr;
    }
    auto loader = std::make_unique<QPluginLoader>(path);
    QObject* root = loader->instance();
    ITintwell* instance = qobject_cast<ITintwell*>(root);
    if (!instance) {
        SW_LOG() << "image-filter plug-in not usable:"
                 << (root ? QStringLiteral("%1 is no image-filter plug-in").arg(path)
                          : loader->errorString());
        loader->unload();
        return nullptr;
    }
    m_twfLoader = std::move(loader);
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
