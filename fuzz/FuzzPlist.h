#pragma once
// The fuzzers' input read as a property list whose root is a dictionary, the
// form of every archive record.
#include "platform/PropertyList.h"

#include <QByteArrayView>
#include <QVariantMap>

#include <cstddef>
#include <cstdint>
#include <optional>

namespace fuzzsupport {

inline std::optional<QVariantMap> plistDictionary(const std::uint8_t* data, std::size_t size)
{
    const auto tree =
        sw::PropertyList::read(QByteArrayView(reinterpret_cast<const char*>(data), qsizetype(size)));
    if (!tree || tree->typeId() != QMetaType::QVariantMap)
        return std::nullopt;
    return tree->toMap();
}

} // namespace fuzzsupport
