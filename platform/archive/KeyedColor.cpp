/*
 * Turns NSColor records into RGB with alpha and back. decode picks the field to read by the
 * record's "NSColorSpace" number, parses its decimal text and converts white or CMYK to RGB, while
 * space remembers where the colour came from; a space number it does not know leads to
 * "NSComponents". Writing is narrower: encode puts any colour out as calibrated RGB, so a CMYK or
 * catalogue colour reads back with the same components, to ten digits, but another space.
 */
#include "platform/archive/KeyedColor.h"

#include "platform/archive/KeyedArchiveReader.h"
#include "platform/archive/KeyedArchiveWriter.h"

#include <QList>
#include <cmath>

namespace sw {

namespace {

const QStringList kColorClasses{QStringLiteral("NSColor"), QStringLiteral("NSObject")};

// "0.5 0.25 1\0": components as decimal text, the alpha left out when it is 1.
QByteArray componentText(QList<double> components)
{
    // The list must end with the alpha, as only its last entry is looked at: 0.5, 0.25, 1, 1
    // becomes "0.5 0.25 1", and decode takes the missing fourth number as alpha 1.
    if (!components.isEmpty() && components.last() == 1.0)
        components.removeLast();
    QByteArray text;
    for (double c : components) {
        if (!text.isEmpty())
            text += ' ';
        text += QByteArray::number(c, 'g', 10);
    }
    text += '\0';
    return text;
}

// At most `count` finite numbers from the text (stops at a NUL or a bad field).
QList<double> parseComponents(const QByteArray& text, int count)
{
    const qsizetype nul = text.indexOf('\0');
    const QByteArray clean = nul < 0 ? text : text.left(nul);
    QList<double> values;
    // Parsing stops at the first bad field and keeps what came before: "0.5 x 1" gives one number.
    // Empty text splits into one empty field and gives none, so callers must check the count.
    for (const QByteArray& field : clean.simplified().split(' ')) {
        if (values.size() >= count || field.isEmpty())
            break;
        bool ok = false;
        const double value = field.toDouble(&ok);
        if (!ok || !std::isfinite(value))
            break;
        values.append(value);
    }
    return values;
}

KeyedColor fromWhite(KeyedColor::Space space, double white, double alpha)
{
    KeyedColor color = KeyedColor::rgb(white, white, white, alpha);
    color.space = space;
    return color;
}

KeyedColor fromCmyk(const QList<double>& c)
{
    // Ink to light: 0, 0.5, 1 with black 0.2 gives red 1 * 0.8 = 0.8, green 0.5 * 0.8 = 0.4 and
    // blue 0.
    const double k = c.value(3);
    KeyedColor color = KeyedColor::rgb((1 - c.value(0)) * (1 - k), (1 - c.value(1)) * (1 - k),
                                       (1 - c.value(2)) * (1 - k), c.size() > 4 ? c[4] : 1.0);
    color.space = KeyedColor::DeviceCMYK;
    return color;
}

// Component-based colours of later systems: "NSComponents" in a custom space;
// the number of components tells the model.
std::optional<KeyedColor> fromComponents(const QList<double>& c)
{
    // Four numbers are taken as RGB with alpha, so CMYK is recognised here only when its alpha
    // makes a fifth.
    switch (c.size()) {
    case 1:
    case 2:
        return fromWhite(KeyedColor::CalibratedWhite, c[0], c.size() > 1 ? c[1] : 1.0);
    case 3:
    case 4:
        return KeyedColor::rgb(c[0], c[1], c[2], c.size() > 3 ? c[3] : 1.0);
    case 5:
        return fromCmyk(c);
    default:
        return std::nullopt;
    }
}

} // namespace

KeyedColor KeyedColor::rgb(double r, double g, double b, double a)
{
    return KeyedColor{CalibratedRGB, r, g, b, a};
}

KeyedColor KeyedColor::fromQColor(const QColor& color)
{
    if (!color.isValid())
        return {};
    const QColor c = color.toRgb();
    return rgb(c.redF(), c.greenF(), c.blueF(), c.alphaF());
}

QColor KeyedColor::toQColor() const
{
    if (!isColor())
        return {};
    // Components read from an archive may lie outside 0 to 1 and are kept so; they are clamped
    // only on the way to QColor.
    auto unit = [](double v) { return float(std::clamp(v, 0.0, 1.0)); };
    return QColor::fromRgbF(unit(red), unit(green), unit(blue), unit(alpha));
}

PlistUid KeyedColor::encode(KeyedArchiveWriter& writer, const KeyedColor& color)
{
    if (!color.isColor())
        return KeyedArchiveWriter::null();
    return writer.object(kColorClasses, {{QStringLiteral("NSColorSpace"), qlonglong(CalibratedRGB)},
                                         {QStringLiteral("NSRGB"),
                                          componentText({color.red, color.green, color.blue, color.alpha})}});
}

std::optional<KeyedColor> KeyedColor::decode(const KeyedArchiveReader& reader, quint64 uid)
{
    if (reader.isNull(uid))
        return KeyedColor();
    if (!reader.isKindOf(uid, QStringLiteral("NSColor")))
        return std::nullopt;
    KeyedArchiveReader::Scope scope(reader, uid);
    if (!scope.ok())
        return std::nullopt;
    const std::optional<qint64> space = reader.integer(uid, QStringLiteral("NSColorSpace"));
    auto components = [&](const char* key, int count) {
        return parseComponents(reader.bytes(uid, QLatin1String(key)).value_or(QByteArray()), count);
    };
    // A missing number becomes 0, which matches no case below, so *space is read only where it
    // holds a value. A break, from too few components or an unknown space, goes on to
    // "NSComponents".
    switch (space.value_or(0)) {
    case CalibratedRGB:
    case DeviceRGB: {
        const QList<double> c = components("NSRGB", 4);
        if (c.size() < 3)
            break;
        KeyedColor color = rgb(c[0], c[1], c[2], c.size() > 3 ? c[3] : 1.0);
        color.space = Space(*space);
        return color;
    }
    case CalibratedWhite:
    case DeviceWhite: {
        const QList<double> c = components("NSWhite", 2);
        if (c.isEmpty())
            break;
        return fromWhite(Space(*space), c[0], c.size() > 1 ? c[1] : 1.0);
    }
    case DeviceCMYK: {
        // Both spellings occur in the wild.
        QList<double> c = components("NSCMYK", 5);
        if (c.size() < 4)
            c = components("NSCYMK", 5);
        if (c.size() < 4)
            break;
        return fromCmyk(c);
    }
    case Catalog: {
        // A named colour carries its current value as a colour of its own.
        const auto fallback = reader.reference(uid, QStringLiteral("NSColor"));
        if (!fallback || reader.isNull(*fallback))
            return std::nullopt;
        // scope still holds uid here, so a catalogue colour that leads back to itself is refused
        // instead of being followed without end. Only the space of the carried colour is changed
        // afterwards, not its components.
        auto color = decode(reader, *fallback);
        if (color && color->isColor())
            color->space = Catalog;
        return color && color->isColor() ? color : std::nullopt;
    }
    default:
        break;
    }
    return fromComponents(components("NSComponents", 5));
}

} // namespace sw
