#include "kernel/catalogues/CatalogueXml.h"

#include <QFile>
#include <QXmlStreamReader>

namespace sw {

namespace {

bool fail(QString* error, const QString& message)
{
    if (error)
        *error = message;
    return false;
}

} // namespace

bool CatalogueXml::Element::isTag(const char* tag) const
{
    return name.compare(QLatin1String(tag), Qt::CaseInsensitive) == 0;
}

std::optional<CatalogueXml::Element> CatalogueXml::parse(const QByteArray& xml, QString* error)
{
    if (xml.size() > kMaxInputBytes) {
        fail(error, QStringLiteral("file too large (%1 bytes)").arg(xml.size()));
        return std::nullopt;
    }
    QXmlStreamReader reader(xml);
    std::optional<Element> root;
    // Path from the root to the element being read; pointers stay valid because
    // an element's children only grow while it is the innermost open element.
    std::vector<Element*> open;
    qsizetype elements = 0;
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::DTD:
            fail(error, QStringLiteral("document type declarations are not accepted"));
            return std::nullopt;
        case QXmlStreamReader::StartElement: {
            if (++elements > kMaxElements) {
                fail(error, QStringLiteral("too many elements"));
                return std::nullopt;
            }
            if (open.size() >= size_t(kMaxDepth)) {
                fail(error, QStringLiteral("elements nested deeper than %1").arg(kMaxDepth));
                return std::nullopt;
            }
            Element element;
            element.name = reader.name().toString();
            if (open.empty()) {
                root = std::move(element);
                open.push_back(&*root);
            } else {
                open.back()->children.push_back(std::move(element));
                open.push_back(&open.back()->children.back());
            }
            break;
        }
        case QXmlStreamReader::EndElement:
            if (!open.empty())
                open.pop_back();
            break;
        case QXmlStreamReader::Characters:
            if (!open.empty() && !reader.isWhitespace()) {
                open.back()->text += reader.text();
                open.back()->hasText = true;
            }
            break;
        default:
            break;
        }
    }
    if (reader.hasError()) {
        fail(error, QStringLiteral("%1 (line %2, column %3)")
                        .arg(reader.errorString())
                        .arg(reader.lineNumber())
                        .arg(reader.columnNumber()));
        return std::nullopt;
    }
    if (!root)
        fail(error, QStringLiteral("no root element"));
    return root;
}

QByteArray CatalogueXml::readFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // A block of the file's own size where it tells one: a buffer of the
    // limit, most of it never read into, costs its pages for a small file.
    const qint64 size = file.size();
    return file.read((size > 0 && size < kMaxInputBytes ? size : kMaxInputBytes) + 1);
}

} // namespace sw
