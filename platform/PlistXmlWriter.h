#pragma once
// Writes a QVariant tree as an XML property list in Apple's layout (tab indentation, keys
// in order, <dict/> and <array/> for empty containers). See PropertyList.h for the values.

#include <QByteArray>
#include <QString>

class QVariant;

namespace sw {

class PlistXmlWriter
{
public:
    // Empty, with error set, when the tree holds a value the format cannot.
    static QByteArray write(const QVariant& root, QString* error = nullptr);
};

} // namespace sw
