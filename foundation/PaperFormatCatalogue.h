#pragma once
// What the environment's choice of a paper format needs of the paper catalogue
// (CCDPaperFormats) and of the paper chooser's recent list. The catalogue
// implements this and installs itself with CAEnvironment::setPaperFormatCatalogue.

#include <QString>
#include <QVariantMap>

#include <memory>

class CCDPaperFormat;

namespace sw {

class PaperFormatCatalogue
{
public:
    using Format = std::shared_ptr<const CCDPaperFormat>;
    virtual ~PaperFormatCatalogue() = default;

    // The built-in format of that id; null for none or an empty id.
    virtual Format paperFormatById(const QString& id) const = 0;
    // The user's custom format of that id; null for none.
    virtual Format customFormatByID(const QString& id) const = 0;
    // One of the format's labels is of that design-element type (its label array).
    virtual bool hasLabelOfType(const CCDPaperFormat& format, int designElementType) const = 0;
    // The format's labelFormatWithType gives a label for that type.
    virtual bool hasLabelFormatWithType(const CCDPaperFormat& format, int designElementType) const = 0;
    // The first built-in or custom format, not for direct printing, with a label of the type.
    virtual Format paperFormatByDesignElementType(int designElementType) const = 0;
    // The first built-in format; null for an empty catalogue.
    virtual Format firstFormat() const = 0;
    // The format's dictionary form (what the paper mail describes).
    virtual QVariantMap dictionaryFromPaperFormat(const CCDPaperFormat& format) const = 0;
};

} // namespace sw
