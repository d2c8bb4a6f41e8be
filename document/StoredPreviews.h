#pragma once
// The preview images a document's package holds, by what each was drawn from,
// so that a save draws and encodes again only the pages that changed since the
// package was read or last written. What a page was drawn from is a digest of
// its archived record in which each package item the record names stands for
// the item's bytes: a page archived again unchanged has the same digest even
// when its pictures' items got other names, and a page whose record or
// pictures changed (a shared picture changed for every page that shows it)
// has another. The digest of each stored preview is kept in the package beside
// the preview's path; a preview without one is drawn again.

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

class StoredPreviews
{
public:
    // "Document Preview Digest" in an entry of "Document Preview".
    static const QString kDigestKey;

    // The digest of one page record of a save; items: that save's package items
    // ({"data", "dataRef"}). forCollage: drawn without paper. Empty for a page
    // whose drawing depends on more than its record (it is drawn at every save).
    static QString digestOf(const QVariantMap& page, const QHash<QString, QByteArray>& itemDigests,
                            bool forCollage);
    // Item name → digest of its bytes, for the picture items of a save.
    static QHash<QString, QByteArray> itemDigests(const QVariantList& packageItems);

    // Replaces what is kept by the previews of the package just read: the
    // entries of its "Document Preview" that carry a digest, their images read
    // from the package's preview folder; an image that is no PNG of a size a
    // page is drawn at is not kept (its page is drawn again).
    void readFrom(const QString& packagePath, const QVariantList& entries);
    // The encoded preview drawn from the digest; empty when there is none.
    QByteArray find(const QString& digest) const { return m_previews.value(digest); }
    // What a save wrote: digest → encoded preview, replacing what was kept.
    void replace(QHash<QString, QByteArray> previews) { m_previews = std::move(previews); }
    void clear() { m_previews.clear(); }

private:
    QHash<QString, QByteArray> m_previews;
};
