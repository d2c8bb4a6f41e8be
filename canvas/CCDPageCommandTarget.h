#pragma once
// What the add-page and change-type commands need of the canvas: its two
// design-element commands (each naming its step), its document and its window.

#include <QString>

#include <memory>

class CCDDesignElementFormat;
class CCDDocument;
class CCDPaperFormat;
class QWidget;

class CCDPageCommandTarget
{
public:
    virtual ~CCDPageCommandTarget() = default;

    // The format may be null (a type the catalogue has no format for).
    virtual void addDesignElementWithFormat(const CCDDesignElementFormat* format,
                                            std::shared_ptr<const CCDPaperFormat> paperFormat) = 0;
    virtual void changeDesignElementFormat(const CCDDesignElementFormat* format,
                                           const QString& paperFormatID) = 0;
    virtual CCDDocument* pageDocument() const = 0;
    // The window the sheets belong to.
    virtual QWidget* pageWindow() const = 0;
};
