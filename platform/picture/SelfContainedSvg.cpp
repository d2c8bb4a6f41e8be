/*
 * Rewrites an SVG as XML token by token, leaving out what names anything outside the drawing.
 * markupAt() copies elements and text from a reader to a writer, passes each attribute through
 * kept(), and passes style sheets through withoutOutsideCss(). For a picture element, kept() has
 * embeddedPicture() decode the data: URL, and an SVG found there goes through markupAt() again one
 * level deeper. A failure inside such a nested drawing only costs that href, while a failure at
 * the outermost level gives no markup at all.
 */
#include "platform/picture/SelfContainedSvg.h"

#include "platform/picture/Image.h"
#include "platform/picture/PictureKinds.h"

#include <QBuffer>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <algorithm>

namespace sw::SelfContainedSvg {

namespace {

// Drawings inside drawings (data: URLs of SVG) are followed this deep; deeper ones go.
constexpr int kMaxNesting = 3;
// The namespace the prefix "xml" is bound to by the XML standard; kept() tells xml:base by it from
// other attributes whose local name is "base".
constexpr QStringView kXmlNamespace = u"http://www.w3.org/XML/1998/namespace";

// Declared ahead because the functions call each other in a ring: embeddedPicture(), markupAt(),
// kept() and embeddedPicture() again.
std::optional<QByteArray> markupAt(const QByteArray& svg, int depth, QString* error);

// A style sheet or a property's value with no @import and no url() but "#id":
// none when it holds an escape. `outside` tells whether anything was taken out.
std::optional<QString> withoutOutsideCss(QStringView css, bool* outside)
{
    if (css.contains(u'\\'))
        return std::nullopt;
    QString result;
    result.reserve(css.size());
    qsizetype i = 0;
    while (i < css.size()) {
        const QStringView rest = css.mid(i);
        if (rest.startsWith(u"@import", Qt::CaseInsensitive)) {
            // The rule ends at its semicolon, or at the end of the text when it has none: "@import
            // 'a.css'; rect{}" leaves " rect{}".
            const qsizetype end = rest.indexOf(u';');
            i += end < 0 ? rest.size() : end + 1;
            *outside = true;
            continue;
        }
        if (rest.startsWith(u"url(", Qt::CaseInsensitive)) {
            qsizetype at = 4;
            while (at < rest.size() && rest[at].isSpace())
                ++at;
            // A quoted target is stepped over as a whole, so that a ')' between the quotes is not
            // taken for the end of the url().
            if (at < rest.size() && (rest[at] == u'"' || rest[at] == u'\'')) {
                const qsizetype closing = rest.indexOf(rest[at], at + 1);
                at = closing < 0 ? rest.size() : closing + 1;
            }
            const qsizetype closing = rest.indexOf(u')', at);
            const qsizetype end = closing < 0 ? rest.size() : closing + 1;
            // The target without parenthesis, spaces and opening quote: for url( "#a" ) it goes
            // from "#a" ) with its spaces to #a", whose first character decides. The closing quote
            // may stay, since only the start is looked at. An unclosed url() has no ')' to chop,
            // hence the check.
            QStringView target = rest.mid(4, end - 4).trimmed();
            if (target.endsWith(u')'))
                target.chop(1);
            target = target.trimmed();
            if (target.startsWith(u'"') || target.startsWith(u'\''))
                target = target.mid(1);
            if (target.startsWith(u'#')) {
                // A reference into the drawing is copied as it was written, quotes and spaces
                // included.
                result += rest.left(end);
            } else {
                result += u"none";
                *outside = true;
            }
            i += end;
            continue;
        }
        result += css[i++];
    }
    return result;
}

// The bytes of a data: URL; none for anything else.
std::optional<QByteArray> dataUrlBytes(QStringView url)
{
    url = url.trimmed();
    if (!url.startsWith(u"data:", Qt::CaseInsensitive))
        return std::nullopt;
    const qsizetype comma = url.indexOf(u',');
    if (comma < 0)
        return std::nullopt;
    // "data:" takes the first 5 characters: in "data:image/png;base64,AAAA" the comma is at 21, so
    // the header is the 16 characters "image/png;base64".
    const QStringView header = url.mid(5, comma - 5);
    const QByteArray body = url.mid(comma + 1).toLatin1();
    if (!header.endsWith(u";base64", Qt::CaseInsensitive))
        return QByteArray::fromPercentEncoding(body);
    // Percent signs are undone before base64 is read, since a URL may spell '+', '/' or a line
    // break that way. Whitespace goes next, because the strict decoding below fails on any
    // character outside the alphabet.
    QByteArray packed = QByteArray::fromPercentEncoding(body);
    packed.removeIf([](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; });
    QByteArray::FromBase64Result decoded =
        QByteArray::fromBase64Encoding(packed, QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return std::nullopt;
    return std::move(*decoded);
}

// A picture element's data: URL, written again under the media type of what
// its bytes hold; empty when they hold no picture that may be drawn.
QString embeddedPicture(QStringView url, int depth)
{
    std::optional<QByteArray> bytes = dataUrlBytes(url);
    if (!bytes)
        return {};
    const char* type = nullptr;
    // The media type the URL claims is not looked at: SVG bytes announced as a PNG are still
    // rewritten as SVG.
    switch (PictureKinds::sniff(*bytes)) {
    case ImageKind::Png:
        type = "image/png";
        break;
    case ImageKind::Jpeg:
        type = "image/jpeg";
        break;
    case ImageKind::Gif:
        type = "image/gif";
        break;
    case ImageKind::Svg:
        // The outermost drawing has depth 0, so drawings at depths 1, 2 and 3 are kept, and one
        // found inside depth 3 goes.
        if (depth >= kMaxNesting)
            return {};
        bytes = markupAt(*bytes, depth + 1, nullptr);
        type = "image/svg+xml";
        break;
    default:
        return {};
    }
    // Only the SVG case can have emptied it, when the nested markup could not be made.
    if (!bytes)
        return {};
    return QStringLiteral("data:%1;base64,%2").arg(QLatin1String(type), QLatin1String(bytes->toBase64()));
}

bool isPictureElement(QStringView name)
{
    return name == u"image" || name == u"feImage";
}

// The attribute as it may stay; none when it goes.
std::optional<QString> kept(QStringView element, const QXmlStreamAttribute& attribute, int depth)
{
    // The local name, without prefix: href and xlink:href both arrive here as "href".
    const QStringView name = attribute.name();
    const QStringView value = attribute.value();
    if (name == u"href") {
        if (isPictureElement(element)) {
            QString picture = embeddedPicture(value, depth);
            return picture.isEmpty() ? std::nullopt : std::optional<QString>(std::move(picture));
        }
        return value.trimmed().startsWith(u'#') ? std::optional<QString>(value.toString()) : std::nullopt;
    }
    // A base would give even a "#id" reference another document to be resolved against.
    if (name == u"base" &&
        (attribute.namespaceUri() == kXmlNamespace || attribute.qualifiedName() == u"xml:base"))
        return std::nullopt;
    // The common case: without a backslash, url( or @import there is nothing to take out, and the
    // value stays exactly as it was.
    if (!value.contains(u'\\') && !value.contains(u"url(", Qt::CaseInsensitive) &&
        !value.contains(u"@import", Qt::CaseInsensitive))
        return value.toString();
    bool outside = false;
    std::optional<QString> css = withoutOutsideCss(value, &outside);
    if (!css)
        return std::nullopt;
    // A style holds several declarations, so the rest of it stays useful after one url() is
    // replaced. Any other attribute is one value: fill="url(a.svg#b) red" would turn into "none
    // red", which is no paint, so the whole value becomes "none".
    if (name == u"style")
        return css;
    return outside ? QStringLiteral("none") : value.toString();
}

std::optional<QByteArray> markupAt(const QByteArray& svg, int depth, QString* error)
{
    auto fail = [error](const QString& reason) -> std::optional<QByteArray> {
        if (error)
            *error = reason;
        return std::nullopt;
    };
    QXmlStreamReader reader(svg);
    QByteArray out;
    // The writer appends to out through this buffer, so out.size() below tells how much has been
    // written so far.
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    QXmlStreamWriter writer(&buffer);
    // Entities expand in place, no more than the reader allows each; the whole stays near the input.
    const qsizetype limit = std::min<qint64>(Image::kMaxFileBytes, 2LL * svg.size() + 1024 * 1024);
    int elements = 0;
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartDocument:
            writer.writeStartDocument();
            break;
        case QXmlStreamReader::StartElement: {
            ++elements;
            // A view into the reader that is good only until the next token is read; its last use
            // is the comparison with "style", before readElementText() moves on.
            const QStringView element = reader.name();
            writer.writeStartElement(reader.qualifiedName().toString());
            // A default namespace stays the default: given as a prefixed one, the writer
            // made a prefix up and left the elements written without one outside it.
            for (const QXmlStreamNamespaceDeclaration& declaration : reader.namespaceDeclarations()) {
                if (declaration.prefix().isEmpty())
                    writer.writeDefaultNamespace(declaration.namespaceUri().toString());
                else
                    writer.writeNamespace(declaration.namespaceUri().toString(),
                                          declaration.prefix().toString());
            }
            const QXmlStreamAttributes attributes = reader.attributes();
            for (const QXmlStreamAttribute& attribute : attributes)
                if (const std::optional<QString> value = kept(element, attribute, depth))
                    writer.writeAttribute(attribute.qualifiedName().toString(), *value);
            if (element == u"style") {
                // This reads past the closing tag as well, so the loop gets no EndElement for a
                // style and the element is closed here. Tags inside the sheet go and their text
                // stays. A sheet refused for an escape leaves an empty element.
                const QString sheet = reader.readElementText(QXmlStreamReader::IncludeChildElements);
                bool outside = false;
                if (const std::optional<QString> css = withoutOutsideCss(sheet, &outside))
                    writer.writeCharacters(*css);
                writer.writeEndElement();
            }
            break;
        }
        case QXmlStreamReader::EndElement:
            writer.writeEndElement();
            break;
        case QXmlStreamReader::Characters:
            // Text before the root element is dropped. A CDATA section also arrives as Characters
            // and is written as ordinary escaped text.
            if (elements > 0)
                writer.writeCharacters(reader.text().toString());
            break;
        case QXmlStreamReader::EndDocument:
            writer.writeEndDocument();
            break;
        default:
            // The document type (its entities already expanded), processing instructions,
            // comments and entities the reader left unexpanded (external ones).
            break;
        }
        // Checked after every token, so that expanding entities stop the work early. An input of
        // 1000 bytes may grow to 2000 + 1048576 = 1050576 bytes, or to kMaxFileBytes where that is
        // less.
        if (out.size() > limit)
            return fail(QStringLiteral("the SVG picture is too large"));
    }
    // atEnd() is also true after an error, so leaving the loop does not yet mean that the document
    // was read whole.
    if (reader.hasError())
        return fail(QStringLiteral("the SVG picture cannot be read: ") + reader.errorString());
    if (elements == 0)
        return fail(QStringLiteral("the SVG picture cannot be read"));
    return out;
}

} // namespace

std::optional<QByteArray> markup(const QByteArray& svg, QString* error)
{
    return markupAt(svg, 0, error);
}

} // namespace sw::SelfContainedSvg
