/*
 * Reads SVG markup once, front to back, and gives the picture's size only if the elements,
 * attributes and values it checks are on short lists of plain ones. size() drives the XML reader;
 * element() judges a start tag, with root() for the outer svg and image() for embedded pictures,
 * and plainAttribute() the rest. The root must come first, since m_size, set there, is what later
 * elements ask for, and a paint may name only a gradient read before it. An element or attribute
 * on no list is refused.
 */
#include "platform/picture/PlainSvg.h"

#include <QBuffer>
#include <QColor>
#include <QImageReader>
#include <QRegularExpression>
#include <QSet>
#include <QXmlStreamReader>

#include <algorithm>
#include <cmath>

namespace sw::PlainSvg {

namespace {

constexpr QStringView kSvgNamespace = u"http://www.w3.org/2000/svg";
constexpr QStringView kXlinkNamespace = u"http://www.w3.org/1999/xlink";

// A plain number of user units ("px" allowed): no percent, no font- or absolute units.
std::optional<double> plainNumber(QStringView value)
{
    // A missing attribute is an empty value and gives none, as "2em" or "50%" do, while "12px"
    // gives 12.
    value = value.trimmed();
    if (value.endsWith(u"px"))
        value.chop(2);
    bool ok = false;
    const double number = value.toDouble(&ok);
    if (!ok || !std::isfinite(number))
        return std::nullopt;
    return number;
}

bool isOneOf(QStringView value, std::initializer_list<QStringView> allowed)
{
    return std::find(allowed.begin(), allowed.end(), value.trimmed()) != allowed.end();
}

class PlainMarkup
{
public:
    explicit PlainMarkup(const QByteArray& data) : m_xml(data) {}

    std::optional<QSizeF> size()
    {
        while (!m_xml.atEnd()) {
            switch (m_xml.readNext()) {
            case QXmlStreamReader::StartElement:
                if (!element())
                    return std::nullopt;
                break;
            case QXmlStreamReader::EndElement:
                if (m_xml.name() == u"linearGradient" || m_xml.name() == u"radialGradient") {
                    // A gradient without stops is refused at its end tag, which the reader reports
                    // for an empty element too.
                    if (m_stops == 0)
                        return std::nullopt;
                    m_inGradient = false;
                }
                break;
            case QXmlStreamReader::DTD:
            case QXmlStreamReader::EntityReference:
            case QXmlStreamReader::Invalid:
                return std::nullopt;
            default:
                break;
            }
        }
        if (m_xml.hasError() || !m_size)
            return std::nullopt;
        return m_size;
    }

private:
    bool element()
    {
        // Elements of other namespaces are refused unless they lie inside a title, desc or
        // metadata, which is skipped whole below.
        if (m_xml.namespaceUri() != kSvgNamespace)
            return false;
        const QStringView name = m_xml.name();
        const QXmlStreamAttributes attributes = m_xml.attributes();
        // A second svg, nested in the first, finds m_size set and is refused.
        if (name == u"svg")
            return !m_size && root(attributes);
        if (!m_size)
            return false;
        if (isOneOf(name, {u"title", u"desc", u"metadata"})) {
            m_xml.skipCurrentElement();
            return true;
        }
        if (name == u"linearGradient" || name == u"radialGradient") {
            // One flag and one count of stops serve the gradient being read, so none may lie
            // inside another.
            if (m_inGradient || attributes.hasAttribute(QLatin1String("fx")) ||
                attributes.hasAttribute(QLatin1String("fy")))
                return false;
            m_inGradient = true;
            m_stops = 0;
            if (const QStringView id = attributes.value(QLatin1String("id")); !id.isEmpty())
                m_gradients.insert(id.toString());
        } else if (name == u"stop") {
            if (!m_inGradient)
                return false;
            ++m_stops;
        } else if (name == u"image") {
            if (!image(attributes))
                return false;
        } else if (!isOneOf(name, {u"g", u"defs", u"rect", u"circle", u"ellipse", u"line", u"polyline",
                                   u"polygon", u"path"})) {
            return false;
        }
        for (const QXmlStreamAttribute& attribute : attributes)
            if (!plainAttribute(name, attribute))
                return false;
        return true;
    }

    // Its width and height in user units over a view box of the same shape, if any:
    // QtSvg stretches the view box where librsvg keeps its aspect.
    bool root(const QXmlStreamAttributes& attributes)
    {
        const std::optional<double> width = plainNumber(attributes.value(QLatin1String("width")));
        const std::optional<double> height = plainNumber(attributes.value(QLatin1String("height")));
        if (!width || !height || !(*width > 0) || !(*height > 0))
            return false;
        for (const QXmlStreamAttribute& attribute : attributes) {
            const QStringView name = attribute.qualifiedName();
            if (name == u"viewBox") {
                // Spaces and commas both part the numbers. With width 200 and height 100, "0 0 50
                // 25" passes, as both ratios are 2, and "0 0 50 50" is refused, its ratio being 1.
                const QList<QStringView> box = attribute.value().split(
                    QRegularExpression(QStringLiteral("[\\s,]+")), Qt::SkipEmptyParts);
                if (box.size() != 4)
                    return false;
                const std::optional<double> w = plainNumber(box.at(2)), h = plainNumber(box.at(3));
                if (!plainNumber(box.at(0)) || !plainNumber(box.at(1)) || !w || !h || !(*w > 0) ||
                    !(*h > 0) || std::abs(*w / *h - *width / *height) > 1e-9 * (*width / *height))
                    return false;
            } else if (!isOneOf(name, {u"width", u"height", u"version", u"baseProfile", u"id"})) {
                // Anything else on the root, such as preserveAspectRatio or style, is refused.
                return false;
            }
        }
        m_size = QSizeF(*width, *height);
        return true;
    }

    // An embedded PNG or JPEG whose box has its shape (librsvg keeps a picture's aspect).
    bool image(const QXmlStreamAttributes& attributes)
    {
        // The older xlink:href is looked for first, then the plain href.
        QStringView href = attributes.value(kXlinkNamespace.toString(), QLatin1String("href"));
        if (href.isEmpty())
            href = attributes.value(QLatin1String("href"));
        const char* format = href.startsWith(u"data:image/png;base64,")    ? "png"
                             : href.startsWith(u"data:image/jpeg;base64,") ? "jpeg"
                                                                           : nullptr;
        if (!format)
            return false;
        QByteArray bytes = QByteArray::fromBase64(href.mid(href.indexOf(u',') + 1).toLatin1());
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        QImageReader reader(&buffer, format);
        // The bytes must be of the format the data address names, not of another found by looking
        // at them.
        reader.setAutoDetectImageFormat(false);
        const QSize pixels = reader.size();
        // Turned by its own tags: which of the two honours them is not known.
        if (reader.transformation() != QImageIOHandler::TransformationNone)
            return false;
        const std::optional<double> width = plainNumber(attributes.value(QLatin1String("width")));
        const std::optional<double> height = plainNumber(attributes.value(QLatin1String("height")));
        // A 400 by 300 picture passes in a box of 200 by 150, both ratios being 1.333, and is
        // refused in one of 200 by 200. Bytes whose size cannot be read are refused too.
        return !pixels.isEmpty() && width && height && *width > 0 && *height > 0 &&
               std::abs(*width / *height - double(pixels.width()) / pixels.height()) <=
                   1e-6 * (*width / *height);
    }

    bool paint(QStringView value) const
    {
        value = value.trimmed();
        if (value == u"none")
            return true;
        // For "url(#a)", 7 characters long, mid(5, 1) gives "a". A gradient defined further on is
        // not in the set yet, and the paint is refused.
        if (value.startsWith(u"url(#") && value.endsWith(u')'))
            return m_gradients.contains(value.mid(5, value.size() - 6).toString());
        return colour(value);
    }

    static bool colour(QStringView value)
    {
        value = value.trimmed();
        // QColor knows transparent as a name, so it has to be refused before the names are asked.
        if (isOneOf(value, {u"currentColor", u"inherit", u"transparent"}))
            return false;
        return QColor::isValidColorName(value);
    }

    bool plainAttribute(QStringView element, const QXmlStreamAttribute& attribute) const
    {
        const QStringView name = attribute.qualifiedName();
        const QStringView value = attribute.value();
        // Only an image may refer to anything, and element() has had image() check that reference
        // before it comes here.
        if (attribute.namespaceUri() == kXlinkNamespace || name == u"href")
            return element == u"image";
        // Before the lists, so that none of them lets a percentage through.
        if (value.contains(u'%'))
            return false;
        if (isOneOf(name, {u"id", u"d", u"points", u"transform"}))
            return true;
        if (isOneOf(name, {u"x", u"y", u"width", u"height", u"rx", u"ry", u"cx", u"cy", u"r", u"x1", u"y1",
                           u"x2", u"y2", u"stroke-width", u"stroke-miterlimit", u"offset", u"fill-opacity",
                           u"stroke-opacity", u"stop-opacity"}))
            return plainNumber(value).has_value();
        if (name == u"fill" || name == u"stroke")
            return paint(value);
        if (name == u"stop-color")
            return colour(value);
        if (name == u"fill-rule")
            return isOneOf(value, {u"nonzero", u"evenodd"});
        if (name == u"stroke-linecap")
            return isOneOf(value, {u"butt", u"round", u"square"});
        if (name == u"stroke-linejoin")
            return isOneOf(value, {u"miter", u"round", u"bevel"});
        if (name == u"gradientUnits")
            return isOneOf(value, {u"objectBoundingBox", u"userSpaceOnUse"});
        // Not on any list: style, class, opacity, clip-path and the like end here.
        return false;
    }

    QXmlStreamReader m_xml;
    // Set once by root(); until then no other element is taken.
    std::optional<QSizeF> m_size;
    QSet<QString> m_gradients;
    bool m_inGradient = false;
    int m_stops = 0;
};

} // namespace

std::optional<QSizeF> size(const QByteArray& markup)
{
    // A new object for each call, since one reading uses up the reader, its gradients and its
    // size.
    return PlainMarkup(markup).size();
}

} // namespace sw::PlainSvg
