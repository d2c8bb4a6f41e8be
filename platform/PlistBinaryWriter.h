#pragma once
// Writes a QVariant tree as a binary property list ("bplist00"). Equal strings, data and
// other scalars (dictionary keys above all) are stored once and referenced from every place
// they occur. See PropertyList.h for the values.

#include <QByteArray>
#include <QString>
#include <optional>

class QVariant;

namespace sw {

class PlistBinaryWriter
{
public:
    static std::optional<QByteArray> write(const QVariant& root, QString* error = nullptr);
};

} // namespace sw
