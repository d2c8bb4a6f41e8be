#pragma once
// What the clip-art browser shows, without its widgets: the categories (one
// index file each), their item lists read once and kept with the scroll offset
// last seen, the category to open on, the items of a folder the user chose,
// and the keyword search.

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <memory>
#include <optional>

namespace sw {

class CCSwishIndexer;

class CCClipArtCatalogue
{
public:
    // The folders default to the content library's.
    explicit CCClipArtCatalogue(const QString& categoriesFolder = QString(),
                                const QString& indexPath = QString());
    ~CCClipArtCatalogue();

    // Category names in the order of their shown titles (localized), without regard to case.
    const QStringList& categories() const { return m_categories; }
    QString title(int category) const;

    // The pop-up item to open on (item n shows category n - 1; item 0 is the
    // placeholder "-"): the saved item limited to the categories (a negative one
    // read as unsigned, so the last); without one (or with 0), item 5 when there
    // are five categories or more, else item 1; 0 without categories.
    int initialItem(std::optional<qint64> saved) const;

    // A category's items, read at first use and kept; none when its index
    // cannot be read (tried again next time).
    std::optional<QVariantList> items(const QString& category);
    // The scroll offset remembered for a category (0 at first).
    double scrollPosition(const QString& category) const;
    void setScrollPosition(const QString& category, double position);

    // Every entry below the folder, at any depth: {"name": its path relative to
    // the folder, "hint": its last component without extension}.
    static QVariantList folderItems(const QString& folder);

    // Exact keyword hits, then prefix hits, each in picture order; nothing
    // without an index.
    QVariantList searchText(const QString& text) const;
    bool hasIndex() const { return bool(m_indexer); }

private:
    struct Entry
    {
        QVariantList values;
        double position = 0;
    };

    QString m_folder;
    QStringList m_categories;
    QHash<QString, Entry> m_cache;
    std::unique_ptr<CCSwishIndexer> m_indexer;
};

} // namespace sw
