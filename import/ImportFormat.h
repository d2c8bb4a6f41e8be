#pragma once
// One entry of an import pane's data-format menu: a title, the data-format
// string and the delimiter placed between records. An empty description marks
// a separator.

#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <optional>

struct ImportFormat
{
    QString description;
    QString format;
    QString delimiter;

    bool isSeparator() const { return description.isEmpty(); }
    static ImportFormat separator() { return ImportFormat{}; }

    // The stored form {"description", "format", "delimiter"}.
    QVariantMap toVariantMap() const;
    // None unless the value is a dictionary holding the three keys as strings.
    static std::optional<ImportFormat> fromVariant(const QVariant& value);

    friend bool operator==(const ImportFormat&, const ImportFormat&) = default;
};
