#pragma once
// A colour as keyed archives hold it (NSColor): its colour space and its
// components, turned into RGB with alpha for the rest of the system. Components
// keep the precision of the archive (the platform writes them as decimal text).

#include <QColor>
#include <optional>

namespace sw {

class KeyedArchiveReader;
class KeyedArchiveWriter;
struct PlistUid;

struct KeyedColor
{
    // The platform's "NSColorSpace" numbers.
    enum Space {
        NoColor = 0,
        CalibratedRGB = 1,
        DeviceRGB = 2,
        CalibratedWhite = 3,
        DeviceWhite = 4,
        DeviceCMYK = 5,
        Catalog = 6,
    };
    Space space = NoColor;
    double red = 0, green = 0, blue = 0, alpha = 1;

    bool isColor() const { return space != NoColor; }
    static KeyedColor rgb(double r, double g, double b, double a);
    static KeyedColor fromQColor(const QColor& color); // invalid: no colour
    QColor toQColor() const;                           // invalid for no colour

    friend bool operator==(const KeyedColor&, const KeyedColor&) = default;

    // ---- archiving (the NSColor record)
    // Written as calibrated RGB; no colour is nil.
    static PlistUid encode(KeyedArchiveWriter& writer, const KeyedColor& color);
    // Reads the RGB, white, CMYK and catalogue forms (catalogue colours through
    // the colour they carry) and component-based colours; nil reads as no
    // colour; anything else as missing.
    static std::optional<KeyedColor> decode(const KeyedArchiveReader& reader, quint64 uid);
};

} // namespace sw
