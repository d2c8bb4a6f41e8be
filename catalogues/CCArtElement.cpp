/*
 * Reads the clip-art catalogue from XML in a single streaming pass. The file reader checks the
 * path and size and hands the bytes to the parser, which follows the nesting depth: elements at
 * depth 2 are pictures and their children at depth 3 are the fields. The leadingText helper
 * consumes a whole field, so the parser must correct its own depth afterwards. Failures give an
 * empty list, never a partial one.
 */
#include "catalogues/CCArtElement.h"

#include "platform/Log.h"

#include <QFile>
#include <QXmlStreamReader>

namespace sw {

namespace {

// 64 MiB; a larger file is refused before it is read into memory.
constexpr qint64 kMaxCatalogueBytes = 64 * 1024 * 1024;

// The text an element starts with, white space before a child element skipped;
// empty when its first child is no text. Reads to the element's end.
QString leadingText(QXmlStreamReader& xml)
{
    QString text;
    bool first = true;
    // Starts at 1 for the element already opened by the caller. For "<Words>cat<b>dog</b></Words>"
    // it goes 1, 2, 1, 0 and the text is "cat".
    int depth = 1;
    while (depth > 0 && !xml.atEnd()) {
        xml.readNext();
        // Skipped before first is cleared, so that indentation does not count as the first child.
        if (xml.isCharacters() && xml.isWhitespace())
            continue;
        if (first && xml.isCharacters())
            text = xml.text().toString();
        first = false;
        if (xml.isStartElement())
            ++depth;
        else if (xml.isEndElement())
            --depth;
    }
    return text;
}

} // namespace

QList<CCArtElement> CCArtElement::readCatalogue(const QString& path)
{
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly) || file.size() > kMaxCatalogueBytes) {
        SW_LOG() << "Search XML was not found";
        return {};
    }
    return parseCatalogue(file.readAll());
}

QList<CCArtElement> CCArtElement::parseCatalogue(const QByteArray& bytes)
{
    QXmlStreamReader xml(bytes);
    QList<CCArtElement> elements;
    int depth = 0;
    std::optional<CCArtElement> element;
    bool hasChildren = false;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            ++depth;
            if (depth == 2) {
                element = CCArtElement();
                hasChildren = false;
            } else if (depth == 3 && element) {
                // Set before the text is looked at, so a picture whose fields are all empty is
                // still listed, while one without children is not.
                hasChildren = true;
                const QString name = xml.name().toString();
                const QString text = leadingText(xml);
                // leadingText has already read the field's end tag, so the end branch below will
                // not see it. Without this step the next field would count as depth 4 and be
                // ignored.
                --depth;
                if (text.isEmpty())
                    continue;
                if (name.compare(u"File", Qt::CaseInsensitive) == 0) {
                    element->fileName = text;
                } else if (name.compare(u"Category", Qt::CaseInsensitive) == 0) {
                    element->category = text;
                } else if (name.compare(u"Words", Qt::CaseInsensitive) == 0) {
                    for (const QString& word : text.split(u','))
                        element->words.append(word.trimmed());
                }
            }
        } else if (xml.isEndElement()) {
            if (depth == 2 && element && hasChildren) {
                // Done at the picture's end because the fields may come in any order. Words "cat,
                // dog" with category "Animals" give cat, dog, Animals.
                if (!element->words.isEmpty() && !element->category.isEmpty())
                    element->words.append(element->category);
                elements.append(*element);
            }
            if (depth == 2)
                element.reset();
            --depth;
        }
    }
    // A syntax error or a truncated document also discards the pictures read before it.
    if (xml.hasError()) {
        SW_LOG() << "Search XML was not found";
        return {};
    }
    return elements;
}

} // namespace sw
