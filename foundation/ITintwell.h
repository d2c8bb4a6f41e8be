#pragma once
// The optional image-filter plug-in "Tintwell": a Qt plug-in (Tintwell.so in one
// of the installation's plug-in folders) whose root object implements this
// interface. Its bundle version is the "CFBundleVersion" of the plug-in's
// metadata (the JSON file given to Q_PLUGIN_METADATA), read without loading code.

#include <QImage>
#include <QObject>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QVariantList>
#include <QVariantMap>
#include <QtPlugin>

class ITintwell
{
public:
    virtual ~ITintwell() = default;

    // ---- versions ------------------------------------------------------------
    virtual int TWFMajorPlugInVersion() const = 0;
    virtual int TWFMinorPlugInVersion() const = 0;

    // ---- filters and generated layers -----------------------------------------
    virtual void TWFSetEffectsSet(int set) = 0;
    // Descriptor maps, each with "TWFFilterList": maps with "TWFFilterIdentifier"
    // and "TWFFilterName".
    virtual QVariantList TWFAllFilterDescriptors() const = 0;
    // A layer of the generator `identifier` at the given size in points.
    virtual QImage TWFGenerateLayer(const QString& identifier, const QVariantMap& attributes,
                                    const QSizeF& size) = 0;

    // ---- dialogs ---------------------------------------------------------------
    // The generator dialog; true when the user accepted, the result then being
    // TWFOutputImage(). A null source asks for a new picture.
    virtual bool GLIFShowDialog(const QImage& source, const QRectF& rect) = 0;
    // The picture-editing dialog over `picture` (rectangle in picture units);
    // true when the user accepted.
    virtual bool TWFShowDialog(const QImage& picture, bool useSelection, const QRectF& rect,
                               const QSizeF& sourceSize) = 0;
    virtual QRectF TWFSelectionRect() const = 0;
    virtual bool TWFIsSelected() const = 0;
    virtual QImage TWFOutputImage() const = 0;
};

#define ITintwell_iid "com.quoinmark.Sleevewright.ITintwell/1.0"
Q_DECLARE_INTERFACE(ITintwell, ITintwell_iid)
