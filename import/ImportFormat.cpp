/*
 * Converts a menu entry to and from the keyed map it is stored as; writing and reading share the
 * same three key constants, so they cannot drift apart.
 */
#include "import/ImportFormat.h"

namespace {
const QString kDescription = QStringLiteral("description");
const QString kFormat = QStringLiteral("format");
const QString kDelimiter = QStringLiteral("delimiter");
} // namespace

QVariantMap ImportFormat::toVariantMap() const
{
    return {{kDescription, description}, {kFormat, format}, {kDelimiter, delimiter}};
}

std::optional<ImportFormat> ImportFormat::fromVariant(const QVariant& value)
{
    if (value.typeId() != QMetaType::QVariantMap)
        return std::nullopt;
    const QVariantMap map = value.toMap();
    const QVariant description = map.value(kDescription);
    const QVariant format = map.value(kFormat);
    const QVariant delimiter = map.value(kDelimiter);
    // The types are compared before converting because toString would also turn a number into
    // text; a missing key gives an invalid variant and is refused too.
    for (const QVariant* field : {&description, &format, &delimiter})
        if (field->typeId() != QMetaType::QString)
            return std::nullopt;
    return ImportFormat{description.toString(), format.toString(), delimiter.toString()};
}
