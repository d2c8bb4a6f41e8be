#pragma once
// Documents for the document tests: elements of a given type with a few
// components, picture files on disk, and the files a package holds.

#include "document/CCDDocument.h"
#include "foundation/CDDPicture.h"
#include "kernel/catalogues/CCDDesignElementFormat.h"
#include "kernel/components/CFTFilledBasicShape.h"
#include "kernel/components/CFTPicture.h"
#include "kernel/document/CFTCDDocument.h"
#include "platform/picture/Image.h"

#include <QDir>
#include <QDirIterator>
#include <QImage>
#include <QStringList>

#include <memory>

namespace documenttest {

// A PNG file of one colour.
inline QString pictureFile(const QString& folder, const QString& name, const QColor& color, int size = 16)
{
    QDir().mkpath(folder);
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(color);
    const QString path = QDir(folder).filePath(name);
    image.save(path, "PNG");
    return path;
}

// A picture component showing the file.
inline CFTPicture* pictureOf(const QString& path, const QRectF& rect = QRectF(10, 10, 40, 40))
{
    CDDPicture picture(sw::Image::fromFile(path));
    picture.setDataRef(CDDString(path));
    auto* component = new CFTPicture(picture);
    component->SetOrigin(rect.x(), rect.y());
    component->SetSize(rect.width(), rect.height());
    return component;
}

// A filled red rectangle.
inline CFTFilledBasicShape* redBox(const QRectF& rect = QRectF(20, 20, 60, 60))
{
    auto* shape = new CFTFilledBasicShape(rect.x(), rect.y(), rect.width(), rect.height(), nullptr);
    shape->SetFilled(true);
    const CDDColor red(1, 0, 0, 1);
    shape->SetFillColor(&red);
    return shape;
}

// An element of the type in its catalogue geometry.
inline std::unique_ptr<CFTCDDocument> element(int type)
{
    auto made = std::make_unique<CFTCDDocument>();
    const auto format = CCDDesignElementFormat::designElementFormat(type, QString());
    CCDDocument::setDesignElementFormat(format.get(), made.get(), QString());
    made->setDocumentType(documentType(type));
    return made;
}

// A 120 × 120-point label filled red to its trim edges.
inline std::unique_ptr<CCDDocument> redLabel()
{
    auto label = std::make_unique<CFTCDDocument>();
    label->setDocumentType(kDocumentLabel);
    label->setSize(120, 120);
    label->AddObject(redBox(QRectF(0, 0, 120, 120)), 0, false);
    return CCDDocument::withElement(std::move(label));
}

// Every file and folder inside, relative, sorted ("Preview/", "doc.thread" ...).
inline QStringList packageListing(const QString& folder)
{
    QStringList names;
    QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString relative = QDir(folder).relativeFilePath(path);
        names.append(it.fileInfo().isDir() ? relative + u'/' : relative);
    }
    names.sort();
    return names;
}

} // namespace documenttest
