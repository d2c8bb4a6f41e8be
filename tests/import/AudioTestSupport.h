#pragma once
// Reading tag records from built bytes, and comparing the keys a case names.

#include "import/AudioTagReader.h"
#include "import/MemoryByteSource.h"
#include "import/TagPicture.h"

#include <QTest>
#include <QVariantMap>

namespace sw::test::audio {

inline QVariantMap readBytes(const QByteArray& bytes, const QString& path = QStringLiteral("a.mp3"))
{
    MemoryByteSource source(bytes);
    return readAudioTags(source, path);
}

inline QList<TagPicture> pictures(const QVariantMap& record)
{
    QList<TagPicture> out;
    for (const QVariant& value : record.value(QStringLiteral("Images")).toList())
        out.append(value.value<TagPicture>());
    return out;
}

// Each key of `expected` with its value and type; an invalid value: the key is absent.
inline void compareKeys(const QVariantMap& actual, const QVariantMap& expected)
{
    for (auto it = expected.begin(); it != expected.end(); ++it) {
        const QByteArray key = it.key().toUtf8();
        if (!it.value().isValid()) {
            QVERIFY2(!actual.contains(it.key()),
                     key + " should be absent, is " + actual.value(it.key()).toString().toUtf8());
            continue;
        }
        QVERIFY2(actual.contains(it.key()), key + " is missing");
        QCOMPARE(actual.value(it.key()).typeId(), it.value().typeId());
        QCOMPARE(actual.value(it.key()), it.value());
    }
}

} // namespace sw::test::audio
