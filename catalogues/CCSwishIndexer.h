#pragma once
// The clip art's keyword index: a swish-e index made at build time, opened once
// and only read. Hits are the pictures' paths relative to the clip-art folder.

#include <QString>
#include <QVariantList>

#include <memory>
#include <optional>

namespace sw {

class CCSwishIndexer
{
public:
    // None, with swish-e's message and "Error loading index at '…'" logged, when
    // the index cannot be opened.
    static std::unique_ptr<CCSwishIndexer> initWithIndex(const QString& indexPath);
    ~CCSwishIndexer();
    CCSwishIndexer(const CCSwishIndexer&) = delete;
    CCSwishIndexer& operator=(const CCSwishIndexer&) = delete;

    QString indexName() const { return m_indexName; }

    // The hits of a swish-e query as {"name", "hint"} items in the library's
    // order; none when the text is not Latin-1 (the index's character set) or
    // swish-e refuses the query.
    std::optional<QVariantList> queryString(const QString& query) const;

    // What the search field's collection mode shows for a text: the exact hits,
    // then the prefix hits the exact query missed, each in picture order.
    QVariantList searchText(const QString& text) const;

    // "red car" → "red* car* not (red car)": words over two characters become
    // prefixes, and the exact hits are left out.
    static QString tokenizeQuery(const QString& query);

private:
    CCSwishIndexer(const QString& indexName, void* handle);

    QString m_indexName;
    void* m_handle = nullptr;
};

} // namespace sw
