#include "import/ui/BundleIcons.h"

#include "platform/Log.h"
#include "platform/picture/ImageRegistry.h"

#include <QHash>

namespace sw {

QIcon bundleIcon(const QString& name)
{
    // Read once: every sheet and pane of every window shows the same icons.
    static QHash<QString, QIcon> loaded;
    const auto it = loaded.constFind(name);
    if (it != loaded.constEnd())
        return *it;
    const QString path = ImageRegistry::bundledImagePath(name);
    if (path.isEmpty())
        SW_LOG() << name + QStringLiteral(".tif not found");
    return *loaded.insert(name, path.isEmpty() ? QIcon() : QIcon(path));
}

} // namespace sw
