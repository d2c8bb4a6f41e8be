#pragma once
// Readable QCOMPARE failures for the text kit's values.

#include "platform/text/TextAttributes.h"
#include "platform/text/TextRange.h"

#include <QByteArray>
#include <QTest>

namespace sw {

inline char* toString(const TextRange& range)
{
    return qstrdup(QByteArray("(" + QByteArray::number(range.location) + ", " + QByteArray::number(range.length) + ")")
                       .constData());
}

inline char* toString(const TextAttributes& attributes)
{
    return qstrdup(attributes.description().toUtf8().constData());
}

} // namespace sw
