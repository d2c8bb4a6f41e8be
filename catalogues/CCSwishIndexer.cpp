/*
 * Opens a swish-e index, runs queries on it and turns each hit's document path into a name and
 * caption item. The open handle belongs to the object from the factory until the destructor closes
 * it. A text search runs queryString twice, once with the plain words and once with the widened
 * words of tokenizeQuery, and joins the two sorted lists.
 */
#include "catalogues/CCSwishIndexer.h"

#include "catalogues/CCLibraryName.h"
#include "catalogues/CCPictureOrder.h"
#include "platform/Log.h"

#include <QStringList>

#include <algorithm>

// swish-e.h uses FILE without including its header.
#include <cstdio>
#include <swish-e.h>

namespace sw {

namespace {

SW_HANDLE handleOf(void* handle)
{
    return static_cast<SW_HANDLE>(handle);
}

bool isLatin1(const QString& text)
{
    return std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() <= 0xff; });
}

// "Category/Name.pdf,Caption" (a caption ends at a second comma): the picture's
// path relative to the clip-art folder, and its caption, the name without a comma.
QVariantMap itemOfDocument(const QString& document)
{
    // "Animals/Cat.pdf,Cat,x" gives the name "Animals/Cat.pdf" and the hint "Cat". Without a comma
    // the whole text is the name, and the part after its last slash is the hint.
    const qsizetype comma = document.indexOf(u',');
    if (comma < 0)
        return {{QStringLiteral("name"), document}, {QStringLiteral("hint"), document.section(u'/', -1)}};
    const QString name = document.left(comma);
    const QString hint = document.mid(comma + 1).section(u',', 0, 0);
    return {{QStringLiteral("name"), name}, {QStringLiteral("hint"), hint}};
}

} // namespace

CCSwishIndexer::CCSwishIndexer(const QString& indexName, void* handle)
    : m_indexName(indexName), m_handle(handle)
{
}

std::unique_ptr<CCSwishIndexer> CCSwishIndexer::initWithIndex(const QString& indexPath)
{
    // swish-e splits its argument at spaces unless the path is quoted.
    const QString quoted = u'"' + indexPath + u'"';
    // SwishInit is handed a writable buffer, so the local 8-bit text is kept in an array of its
    // own.
    QByteArray argument = quoted.toLocal8Bit();
    SW_HANDLE handle = SwishInit(argument.data());
    if (!handle) {
        SW_LOG() << "Error loading index at '" + quoted + "'";
        return nullptr;
    }
    // A handle can come back and still carry an error. The message has to be read before the
    // handle is closed, as it is asked of that handle.
    if (SwishError(handle)) {
        SW_LOG() << QString::fromLocal8Bit(SwishErrorString(handle));
        SW_LOG() << "Error loading index at '" + quoted + "'";
        SwishClose(handle);
        return nullptr;
    }
    return std::unique_ptr<CCSwishIndexer>(new CCSwishIndexer(indexPath, handle));
}

CCSwishIndexer::~CCSwishIndexer()
{
    SwishClose(handleOf(m_handle));
}

std::optional<QVariantList> CCSwishIndexer::queryString(const QString& query) const
{
    // Checked before the conversion, because toLatin1 does not report characters it cannot
    // represent and the query would then search for other words.
    if (!isLatin1(query))
        return std::nullopt;
    QByteArray words = query.toLatin1();
    SW_HANDLE handle = handleOf(m_handle);
    SW_RESULTS results = SwishQuery(handle, words.data());
    // A result object may exist even when the handle reports an error, so it is freed on this way
    // out too.
    if (!results || SwishError(handle)) {
        if (results)
            Free_Results_Object(results);
        return std::nullopt;
    }
    QVariantList items;
    char property[] = "swishdocpath";
    while (SW_RESULT result = SwishNextResult(results)) {
        PropValue* value = getResultPropValue(result, property, 0);
        if (!value)
            continue;
        if (value->datatype == PROP_STRING && value->value.v_str) {
            QVariantMap item = itemOfDocument(QString::fromLatin1(value->value.v_str));
            // The text was copied into QStrings above, so the item does not depend on the property
            // value freed below.
            if (isLibraryName(item.value(QStringLiteral("name")).toString()))
                items.append(item);
        }
        freeResultPropValue(value);
    }
    Free_Results_Object(results);
    return items;
}

QVariantList CCSwishIndexer::searchText(const QString& text) const
{
    const QString query = text.toLower();
    // A refused query counts as no hits, so the other query's hits are still shown.
    QVariantList exact = queryString(query).value_or(QVariantList());
    QVariantList widened = queryString(tokenizeQuery(query)).value_or(QVariantList());
    CCPictureOrder::sort(exact);
    CCPictureOrder::sort(widened);
    return exact + widened;
}

QString CCSwishIndexer::tokenizeQuery(const QString& query)
{
    QStringList parts = query.split(u' ');
    for (QString& part : parts) {
        // "my red car*" becomes "my red* car* not (my red car*)": "my" is too short to widen, and
        // "car*" already ends in a star.
        if (part.size() > 2 && !part.endsWith(u'*'))
            part += u'*';
    }
    return parts.join(u' ') + QStringLiteral(" not (%1)").arg(query);
}

} // namespace sw
