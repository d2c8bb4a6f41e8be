#include "platform/PasteboardTypes.h"

namespace sw::PasteboardTypes {

QString mimeType(const QString& type)
{
    QString name = type;
    name.remove(u' ');
    return QStringLiteral("application/x-sleevewright.") + name;
}

} // namespace sw::PasteboardTypes
