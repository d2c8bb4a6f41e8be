#pragma once
// A flat document as a user receives it: written here with a picture, then
// every picture it embeds replaced by bytes of the sender's choosing, as the
// document file allows (an embedded picture's kind is told from its bytes).

#include "DocumentTesting.h"
#include "platform/Defaults.h"
#include "platform/PropertyList.h"
#include "platform/archive/KeyedArchive.h"

#include <QFile>
#include <QVariant>

namespace documenttest {

// The tree with each embedded picture's bytes replaced; `replaced` counts them.
inline QVariant withPictureBytes(const QVariant& value, const QByteArray& bytes, int* replaced)
{
    switch (value.metaType().id()) {
    case QMetaType::QVariantMap: {
        QVariantMap map = value.toMap();
        for (auto it = map.begin(); it != map.end(); ++it)
            *it = withPictureBytes(*it, bytes, replaced);
        return map;
    }
    case QMetaType::QVariantList: {
        QVariantList list = value.toList();
        for (QVariant& item : list)
            item = withPictureBytes(item, bytes, replaced);
        return list;
    }
    case QMetaType::QByteArray:
        if (std::optional<sw::KeyedImage> image = sw::KeyedArchive::decodeImage(value.toByteArray())) {
            image->data = bytes;
            image->kind = sw::KeyedImage::Bitmap;
            ++*replaced;
            return sw::KeyedArchive::encodeImage(*image);
        }
        return value;
    default:
        return value;
    }
}

// A flat file at `path` of one disc label showing one picture, whose stored
// bytes are `bytes`; false when it could not be made.
inline bool writeReceivedFlatFile(const QString& path, const QString& folder, const QByteArray& bytes)
{
    auto label = element(3); // a disc label
    label->AddObject(
        pictureOf(pictureFile(folder, QStringLiteral("placeholder.png"), Qt::blue), QRectF(60, 60, 100, 100)),
        0, false);
    const auto document = CCDDocument::withElement(std::move(label));
    sw::Defaults::standard().setBool(true, QStringLiteral("FTSaveAsFile"));
    const bool written = document->writeToPath(path);
    sw::Defaults::standard().removeObjectForKey(QStringLiteral("FTSaveAsFile"));
    const std::optional<QVariant> root = written ? sw::PropertyList::readFile(path) : std::nullopt;
    if (!root)
        return false;
    int replaced = 0;
    const QByteArray received = sw::PropertyList::writeXml(withPictureBytes(*root, bytes, &replaced));
    QFile file(path);
    return replaced > 0 && file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           file.write(received) == received.size();
}

} // namespace documenttest
