/*
 * Writes a picture as an NSImage record and picks the best picture out of one. encode nests the
 * bytes as image, list, pair [0, representation], data. decode walks the same path back,
 * flattening the pairs, and turns to TIFF data on the image itself only when the list yields
 * nothing. Size and name are read from the image record once a picture is found. On reading, the
 * leading bytes decide between PDF and bitmap, whatever key or class held them.
 */
#include "platform/archive/KeyedImage.h"

#include "platform/archive/KeyedArchiveReader.h"
#include "platform/archive/KeyedArchiveWriter.h"

#include <QStringList>
#include <cmath>

namespace sw {

namespace {

const QString kTiffKey = QStringLiteral("NSTIFFRepresentation");
const QString kPdfKey = QStringLiteral("NSPDFRepresentation");
const QString kNameKey = QStringLiteral("NSName");
// Keys under which representations keep their bytes, bitmap and PDF forms.
const QStringList kRepresentationKeys{kPdfKey, QStringLiteral("NSPDFData"), kTiffKey,
                                      QStringLiteral("NSEPSRepresentation")};

QString sizeText(const QSizeF& size)
{
    return QStringLiteral("{%1, %2}")
        .arg(QString::number(size.width(), 'g', 10), QString::number(size.height(), 'g', 10));
}

// "{w, h}" as the archiver writes sizes; empty for anything else.
QSizeF parseSize(const QString& text)
{
    QString inner = text.trimmed();
    if (!inner.startsWith(u'{') || !inner.endsWith(u'}'))
        return {};
    // "{640, 480}" loses its braces and splits into "640" and " 480"; the space is trimmed below.
    const QStringList parts = inner.mid(1, inner.size() - 2).split(u',');
    if (parts.size() != 2)
        return {};
    bool okW = false, okH = false;
    const double w = parts[0].trimmed().toDouble(&okW), h = parts[1].trimmed().toDouble(&okH);
    // Zero, negative and non-finite sides, and sides above a million, give the empty size, which
    // stands for the representation's own.
    if (!okW || !okH || !std::isfinite(w) || !std::isfinite(h) || w <= 0 || h <= 0 || w > 1e6 || h > 1e6)
        return {};
    return QSizeF(w, h);
}

std::optional<KeyedImage> fromBytes(const QByteArray& bytes)
{
    if (bytes.isEmpty() || bytes.size() > KeyedImage::kMaxDataBytes)
        return std::nullopt;
    KeyedImage image;
    image.kind = bytes.startsWith("%PDF") ? KeyedImage::Pdf : KeyedImage::Bitmap;
    image.data = bytes;
    return image;
}

// The picture bytes of one entry of "NSReps": a representation record, or data.
std::optional<KeyedImage> representation(const KeyedArchiveReader& reader, quint64 uid)
{
    if (const auto bytes = reader.data(uid))
        return fromBytes(*bytes);
    if (!reader.isKindOf(uid, QStringLiteral("NSImageRep")) && !reader.className(uid).endsWith(u"ImageRep"))
        return std::nullopt;
    // The first key that holds data settles it: if fromBytes refuses those bytes as empty or too
    // large, later keys are not tried. The PDF keys come first in the list, so a record with both
    // forms yields its PDF.
    for (const QString& key : kRepresentationKeys) {
        if (auto bytes = reader.dataAt(uid, key))
            return fromBytes(*bytes);
    }
    return std::nullopt;
}

// Representations in reading order: entries may be pairs [kind number, representation].
QList<quint64> representationEntries(const KeyedArchiveReader& reader, quint64 list)
{
    QList<quint64> entries;
    const auto outer = reader.array(list);
    if (!outer)
        return entries;
    for (quint64 entry : *outer) {
        if (const auto inner = reader.array(entry)) {
            // decode holds the list open, so a list that contains itself is refused here. Pairs
            // are unwrapped one level, and the kind number comes along as an entry of its own;
            // representation finds no picture in it.
            KeyedArchiveReader::Scope scope(reader, entry);
            if (scope.ok())
                entries.append(*inner);
        } else {
            entries.append(entry);
        }
    }
    return entries;
}

} // namespace

PlistUid KeyedImage::encode(KeyedArchiveWriter& writer, const KeyedImage& image)
{
    const bool pdf = image.kind == Pdf;
    const PlistUid rep =
        writer.object(pdf ? QStringList{QStringLiteral("NSPDFImageRep"), QStringLiteral("NSImageRep"),
                                        QStringLiteral("NSObject")}
                          : QStringList{QStringLiteral("NSBitmapImageRep"), QStringLiteral("NSImageRep"),
                                        QStringLiteral("NSObject")},
                      {{pdf ? kPdfKey : kTiffKey, KeyedArchiveWriter::uid(writer.data(image.data))}});
    const PlistUid pair = writer.array({writer.integer(0), rep});
    QVariantMap fields{{QStringLiteral("NSReps"), KeyedArchiveWriter::uid(writer.array({pair}))},
                       {QStringLiteral("NSImageFlags"), qlonglong(0x20c00000)}};
    // An empty size is left out of the record, and so reads back as empty.
    if (!image.size.isEmpty())
        fields.insert(QStringLiteral("NSSize"), KeyedArchiveWriter::uid(writer.string(sizeText(image.size))));
    if (!image.name.isEmpty())
        fields.insert(kNameKey, KeyedArchiveWriter::uid(writer.string(image.name)));
    return writer.object({QStringLiteral("NSImage"), QStringLiteral("NSObject")}, fields);
}

std::optional<KeyedImage> KeyedImage::decode(const KeyedArchiveReader& reader, quint64 uid)
{
    if (!reader.isKindOf(uid, QStringLiteral("NSImage")))
        return std::nullopt;
    KeyedArchiveReader::Scope scope(reader, uid);
    if (!scope.ok())
        return std::nullopt;
    std::optional<KeyedImage> best;
    if (const auto reps = reader.reference(uid, QStringLiteral("NSReps"))) {
        KeyedArchiveReader::Scope repsScope(reader, *reps);
        if (repsScope.ok()) {
            for (quint64 entry : representationEntries(reader, *reps)) {
                KeyedArchiveReader::Scope entryScope(reader, entry);
                if (!entryScope.ok())
                    continue;
                auto found = representation(reader, entry);
                // The first picture found stays unless it is a bitmap and a PDF turns up: of
                // bitmap, PDF, PDF the second entry wins.
                if (found && (!best || (found->kind == Pdf && best->kind != Pdf)))
                    best = found;
            }
        }
    }
    // Also reached when "NSReps" is there but none of its entries gave a picture.
    if (!best) {
        if (auto tiff = reader.dataAt(uid, kTiffKey))
            best = fromBytes(*tiff);
    }
    if (best) {
        // Text that parseSize rejects leaves the size empty but does not cost the picture.
        if (const auto size = reader.stringAt(uid, QStringLiteral("NSSize")))
            best->size = parseSize(*size);
        best->name = reader.stringAt(uid, kNameKey).value_or(QString());
    }
    return best;
}

} // namespace sw
