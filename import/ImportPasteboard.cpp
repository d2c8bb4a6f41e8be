/*
 * Moves import data in and out of a drag's mime data, with a separate mime type for each kind of
 * payload. List and number payloads travel as keyed archives, and their readers check the type of
 * what was decoded, so a payload of another shape reads as none. The text drag combines several
 * entries: the archived text, an optional component in XML, and the grab point as two plain
 * decimal strings. Writers and readers share no state except the mime data itself, so both sides
 * must use the same type constants.
 */
#include "import/ImportPasteboard.h"

#include "foundation/CDDArchive.h"
#include "kernel/document/CFTACoreDoc.h"
#include "platform/Log.h"
#include "platform/PasteboardTypes.h"
#include "platform/PropertyList.h"
#include "platform/archive/KeyedArchive.h"

#include <QMimeData>

#include <cmath>

#include <vector>

namespace PasteboardTypes = sw::PasteboardTypes;

namespace {

void setObject(QMimeData& data, const QString& type, const QVariant& value)
{
    data.setData(PasteboardTypes::mimeType(type), sw::KeyedArchive::encodeObject(value));
}

std::optional<QVariant> object(const QMimeData& data, const QString& type)
{
    const QString mime = PasteboardTypes::mimeType(type);
    if (!data.hasFormat(mime))
        return std::nullopt;
    return sw::KeyedArchive::decodeObject(data.data(mime));
}

// The type test comes first because QVariant would also convert strings and doubles; a value of
// any type but LongLong is refused.
std::optional<qint64> integer(const QVariant& value)
{
    if (value.typeId() != QMetaType::LongLong)
        return std::nullopt;
    return value.toLongLong();
}

QByteArray coordinate(qreal value)
{
    return QByteArray::number(value, 'f', 6);
}

// An absent type yields empty bytes, which fail to parse, so it needs no separate check. The
// finite test is needed because "inf" and "nan" parse successfully.
std::optional<qreal> coordinate(const QMimeData& data, const QString& type)
{
    bool ok = false;
    const qreal value = data.data(PasteboardTypes::mimeType(type)).trimmed().toDouble(&ok);
    return ok && std::isfinite(value) ? std::optional<qreal>(value) : std::nullopt;
}

} // namespace

namespace ImportPasteboard {

void setTextTagList(QMimeData& data, const QList<int>& tags)
{
    QVariantList numbers;
    for (int tag : tags)
        numbers.append(tag);
    setObject(data, PasteboardTypes::TextTagAttributesList, numbers);
}

std::optional<QList<int>> textTagList(const QMimeData& data)
{
    const auto value = object(data, PasteboardTypes::TextTagAttributesList);
    if (!value || value->typeId() != QMetaType::QVariantList)
        return std::nullopt;
    QList<int> tags;
    for (const QVariant& element : value->toList()) {
        const auto tag = integer(element);
        // One element that is no integer or does not fit an int, such as 2147483648, rejects the
        // whole list instead of being wrapped or dropped. An empty array passes and gives an empty
        // list, not none.
        if (!tag || *tag < std::numeric_limits<int>::min() || *tag > std::numeric_limits<int>::max())
            return std::nullopt;
        tags.append(int(*tag));
    }
    return tags;
}

void setDataReference(QMimeData& data, qint64 number)
{
    setObject(data, PasteboardTypes::DataReference, qlonglong(number));
}

std::optional<qint64> dataReference(const QMimeData& data)
{
    const auto value = object(data, PasteboardTypes::DataReference);
    return value ? integer(*value) : std::nullopt;
}

bool setSongsList(QMimeData& data, const QVariantList& tracks)
{
    // Encoding comes before any change to the mime data, so a failure leaves an earlier entry as
    // it was.
    const QByteArray archive = sw::KeyedArchive::encodeObject(tracks);
    if (archive.isEmpty())
        return false;
    data.setData(PasteboardTypes::mimeType(PasteboardTypes::SongsList), archive);
    return true;
}

std::optional<QVariantList> songsList(const QMimeData& data)
{
    const auto value = object(data, PasteboardTypes::SongsList);
    if (!value || value->typeId() != QMetaType::QVariantList)
        return std::nullopt;
    const QVariantList tracks = value->toList();
    for (const QVariant& track : tracks)
        if (track.typeId() != QMetaType::QVariantMap)
            return std::nullopt;
    return tracks;
}

void setTextDrag(QMimeData& data, const sw::AttributedString& text, CFTComponent* component,
                 const QPointF& grabPoint)
{
    data.setData(PasteboardTypes::mimeType(PasteboardTypes::QuiverboxAttributedText),
                 sw::KeyedArchive::encodeAttributedString(text));
    // A null component is allowed; the drag then carries just the text and the grab point.
    if (component) {
        CDDArchive archive(true);
        // The serializer takes a list, so the component is wrapped in a local one; the raw pointer
        // leaves ownership where it was.
        std::vector<CFTComponent*> list{component};
        CFTACoreDoc::SerializeComponents(archive, &list, false);
        // The writer logs what it could not write and answers nothing.
        const QByteArray xml = sw::PropertyList::writeXml(archive.Dettach());
        if (!xml.isEmpty())
            data.setData(PasteboardTypes::mimeType(PasteboardTypes::SleevewrightDocument), xml);
        else
            SW_LOG() << "The dragged component could not be written; the drag carries its text only";
    }
    data.setData(PasteboardTypes::mimeType(PasteboardTypes::DragAndDropStartX), coordinate(grabPoint.x()));
    data.setData(PasteboardTypes::mimeType(PasteboardTypes::DragAndDropStartY), coordinate(grabPoint.y()));
}

std::optional<QPointF> grabPoint(const QMimeData& data)
{
    const auto x = coordinate(data, PasteboardTypes::DragAndDropStartX);
    const auto y = coordinate(data, PasteboardTypes::DragAndDropStartY);
    if (!x || !y)
        return std::nullopt;
    return QPointF(*x, *y);
}

} // namespace ImportPasteboard
