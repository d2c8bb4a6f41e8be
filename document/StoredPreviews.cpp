/*
 * Turns a page's archived record into a digest and finds the page's already encoded preview by it.
 * The item digests of a save are made first and handed to each page's digest, so a picture shared
 * by several pages is hashed once. The record is walked recursively into one buffer of tagged
 * values, which is hashed at the end. Previews read from a package are kept under the digests
 * stored with them, so any change to the tags, the order or the number formatting makes those
 * stored digests miss.
 */
#include "document/StoredPreviews.h"

#include "document/DocumentPackage.h"
#include "foundation/ArchiveKeys.h"
#include "foundation/CDDArchive.h"
#include "kernel/document/CFTSmartField.h"
#include "platform/PlistValue.h"
#include "platform/PropertyList.h"
#include "platform/picture/Image.h"
#include "platform/picture/PictureKinds.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDateTime>
#include <QImageReader>

namespace {

const QString kPreviewPath = QStringLiteral("Document Preview Path");
// A digest names what a preview shows, it guards nothing: a forged one only
// leaves a document with a stale preview of itself. SHA-1 hashes the megabytes
// of a large document's records several times faster than SHA-256.
constexpr auto kDigest = QCryptographicHash::Sha1;

const QString& smartFieldClass()
{
    // Asked of a temporary object once and then kept, since each dictionary in a record is
    // compared with it.
    static const QString name = CDDArchive::classNameForID(CFTSmartField(nullptr).getClassID());
    return name;
}

// What a save may copy as a page's preview: a PNG whose stated size is one a
// page is drawn at. Anything else found in the package is drawn again.
bool isSanePreview(const QByteArray& bytes)
{
    if (sw::PictureKinds::sniff(bytes.left(sw::PictureKinds::kSniffBytes)) != sw::ImageKind::Png)
        return false;
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "png");
    // The size comes from the header, so the limits are applied before any pixel is decoded.
    const QSize size = reader.size();
    // The byte count is taken in 64 bits: 30000 by 30000 pixels at 4 bytes make 3,600,000,000,
    // more than a 32-bit int holds.
    return reader.canRead() && size.width() > 0 && size.height() > 0 &&
           size.width() <= sw::Image::kMaxPixelsPerSide && size.height() <= sw::Image::kMaxPixelsPerSide &&
           qint64(size.width()) * size.height() * 4 <= sw::Image::kMaxBitmapBytes;
}

class Digest
{
public:
    // The items are held by reference and must outlive the digest.
    explicit Digest(const QHash<QString, QByteArray>& items) : m_items(items) {}

    void add(const QVariant& value, bool reference = false)
    {
        using Kind = sw::PlistValue::Kind;
        switch (sw::PlistValue::kindOf(value)) {
        case Kind::Dictionary: {
            const QVariantMap map = sw::PlistValue::dictionary(value);
            // One such field at any depth marks the whole page.
            if (map.value(QLatin1String(ArchiveKey::ClassID)).toString() == smartFieldClass() &&
                map.value(QStringLiteral("Text Category")).toInt() == CFTSmartField::kDate)
                m_drawnFromOutside = true;
            // The count goes in first, so where a nested container ends is part of the bytes. The
            // map is walked in key order, so the order of insertion has no effect.
            tagged('d', QByteArray::number(map.size()));
            for (auto it = map.cbegin(); it != map.cend(); ++it) {
                text(it.key());
                add(it.value(), it.key() == QLatin1String(ArchiveKey::DataRef) ||
                                    it.key() == QLatin1String(ArchiveKey::MaskDataRef));
            }
            return;
        }
        case Kind::Array: {
            const QVariantList list = sw::PlistValue::array(value);
            tagged('a', QByteArray::number(list.size()));
            for (const QVariant& element : list)
                add(element);
            return;
        }
        case Kind::String: {
            const QString string = value.toString();
            // A picture stands for its bytes, whatever name this save gave it.
            const auto item = reference ? m_items.constFind(string) : m_items.constEnd();
            // A reference that names no known item is hashed as its text, so there a new name does
            // change the digest.
            if (item != m_items.constEnd())
                tagged('i', *item);
            else
                text(string);
            return;
        }
        case Kind::Data:
            tagged('b', value.toByteArray());
            return;
        case Kind::Date:
            tagged('t', QByteArray::number(sw::PlistValue::dateMSecs(value).value_or(-1)));
            return;
        case Kind::Boolean:
            tagged('y', value.toBool() ? "1" : "0");
            return;
        case Kind::Integer:
            // The number kinds have tags of their own: 1 as an integer, as an unsigned and as a
            // real give three different digests.
            tagged('n', QByteArray::number(value.toLongLong()));
            return;
        case Kind::Unsigned:
            tagged('u', QByteArray::number(sw::PlistValue::unsignedValue(value)));
            return;
        case Kind::Real:
            // Seventeen significant digits tell any two different doubles apart.
            tagged('r', QByteArray::number(value.toDouble(), 'g', 17));
            return;
        case Kind::Uid:
            tagged('x', QByteArray::number(value.value<sw::PlistUid>().value));
            return;
        case Kind::Unsupported:
            tagged('?', value.metaType().name());
            return;
        }
    }

    // A date field shows the day of the drawing, not of the record: its page has
    // no digest to match.
    bool drawnFromOutside() const { return m_drawnFromOutside; }
    QString result() const { return QString::fromLatin1(QCryptographicHash::hash(m_bytes, kDigest).toHex()); }
    // Writes the tag, an eight-byte length, then the bytes. Without the length, the data values
    // "a" and "b" would give "babb", and so would the single value "abb".
    void tagged(char tag, QByteArrayView bytes)
    {
        const qint64 size = bytes.size();
        m_bytes.append(tag);
        m_bytes.append(reinterpret_cast<const char*>(&size), sizeof size);
        m_bytes.append(bytes);
    }

private:
    void text(const QString& string)
    {
        tagged('s', QByteArrayView(reinterpret_cast<const char*>(string.utf16()), string.size() * 2));
    }

    const QHash<QString, QByteArray>& m_items;
    QByteArray m_bytes; // hashed once: far cheaper than a hash call per value
    bool m_drawnFromOutside = false;
};

} // namespace

const QString StoredPreviews::kDigestKey = QStringLiteral("Document Preview Digest");

QString StoredPreviews::digestOf(const QVariantMap& page, const QHash<QString, QByteArray>& itemDigests,
                                 bool forCollage)
{
    Digest digest(itemDigests);
    // Goes in ahead of the record, so the same page drawn with and without paper has two digests.
    digest.tagged('c', forCollage ? "1" : "0");
    digest.add(page);
    // The empty digest is also one readFrom skips, so such a page matches nothing read from a
    // package.
    return digest.drawnFromOutside() ? QString() : digest.result();
}

QHash<QString, QByteArray> StoredPreviews::itemDigests(const QVariantList& packageItems)
{
    QHash<QString, QByteArray> digests;
    for (const QVariant& value : packageItems) {
        const QVariantMap item = value.toMap();
        digests.insert(
            item.value(QString::fromLatin1(CDDArchive::kPackageItemDataRef)).toString(),
            QCryptographicHash::hash(
                item.value(QString::fromLatin1(CDDArchive::kPackageItemData)).toByteArray(), kDigest));
    }
    return digests;
}

void StoredPreviews::readFrom(const QString& packagePath, const QVariantList& entries)
{
    m_previews.clear();
    for (const QVariant& value : entries) {
        const QVariantMap entry = value.toMap();
        const QString digest = entry.value(kDigestKey).toString();
        // The first image kept for a digest wins; when an earlier one was refused, a later entry
        // with the same digest may still supply it.
        if (digest.isEmpty() || m_previews.contains(digest))
            continue;
        const std::optional<QByteArray> bytes =
            sw::DocumentPackage::readPreview(packagePath, entry.value(kPreviewPath).toString());
        if (bytes && isSanePreview(*bytes))
            m_previews.insert(digest, *bytes);
    }
}
