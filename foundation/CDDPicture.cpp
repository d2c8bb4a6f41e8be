// The picture value: its image, where the image came from, web downloads and
// the crop. Drawing is in CDDPictureDrawing.cpp.
#include "foundation/CDDPicture.h"

#include "foundation/CAEnvironment.h"
#include "foundation/CImageURL.h"
#include "foundation/PictureLoader.h"
#include "foundation/PictureReference.h"
#include "foundation/SharedPictureFiles.h"
#include "foundation/TempCopies.h"
#include "platform/Log.h"
#include "platform/NotificationCenter.h"
#include "platform/picture/Image.h"
#include "platform/picture/ImageRegistry.h"

#include <QDir>
#include <QFileInfo>

namespace {

namespace Ref = sw::PictureReference;

const QString kImageHasLoaded = QStringLiteral("ImageHasLoadedFromInternet");

// The same file in the backup copy of its folder: /p/N.e/f -> /p/N~.e/f.
QString backupPath(const QString& path)
{
    const QFileInfo file(path);
    const QFileInfo folder(file.path());
    const QString name = folder.fileName();
    const qsizetype dot = name.lastIndexOf(u'.');
    const QString base = dot > 0 ? name.left(dot) : name;
    const QString extension = dot > 0 ? name.mid(dot) : QString();
    const QString parent = folder.path();
    if (base.isEmpty() || parent.isEmpty() || file.fileName().isEmpty())
        return QString();
    return parent + u'/' + base + u'~' + extension + u'/' + file.fileName();
}

bool isFile(const QString& path)
{
    return !path.isEmpty() && QFileInfo(path).isFile();
}

// A library picture's file: the clip-art folder (the name, then its last
// component), the mask folder (likewise), the post-art folder.
QString libraryFileOf(const QString& name)
{
    const QString last = name.section(u'/', -1);
    for (const QString& candidate : {Ref::libraryFile(CAEnvironment::clipArtPath(), name),
                                     Ref::libraryFile(CAEnvironment::clipArtPath(), last),
                                     Ref::libraryFile(CAEnvironment::maskPath(), name),
                                     Ref::libraryFile(CAEnvironment::maskPath(), last),
                                     Ref::libraryFile(CAEnvironment::postArtPath(), name)}) {
        if (isFile(candidate))
            return candidate;
    }
    return QString();
}

// The file a reference stands for: the path of a file or mask name, a path,
// or the library file of a library name; empty for web names and names that
// lead nowhere.
QString sourceFileOf(const QString& reference)
{
    switch (Ref::formOf(reference)) {
    case Ref::Form::File:
    case Ref::Form::Mask:
        return Ref::filePath(reference);
    case Ref::Form::WebNeedLoad:
    case Ref::Form::WebLoaded:
        return QString();
    case Ref::Form::FullSize:
        return libraryFileOf(Ref::withoutFullSize(reference));
    case Ref::Form::Library:
        break;
    }
    if (QDir::isAbsolutePath(reference))
        return reference;
    return libraryFileOf(reference);
}

bool isInTemporaryFolder(const QString& path)
{
    const QString folder = sw::TempCopies::folder();
    return !folder.isEmpty() && QDir::cleanPath(QFileInfo(path).absolutePath()) == QDir::cleanPath(folder);
}

// The temporary copy that stands for the reference, made now when its source is there.
QString temporaryCopyOf(const QString& reference)
{
    if (reference.isEmpty())
        return QString();
    const QString source = sourceFileOf(reference);
    if (!source.isEmpty()) {
        if (isInTemporaryFolder(source))
            return isFile(source) ? source : QString();
        // A bare path is an item of a package: never copied through a link.
        const auto links = Ref::formOf(reference) == Ref::Form::Library && QDir::isAbsolutePath(reference)
                               ? sw::RegularFile::Links::Refuse
                               : sw::RegularFile::Links::Follow;
        QString copy = sw::TempCopies::copyOf(source, links);
        if (copy.isEmpty())
            copy = sw::TempCopies::find(source); // the source has gone since it was copied
        if (!copy.isEmpty())
            return copy;
    }
    // A package item name handed out earlier is the name of its temporary copy.
    return Ref::isPackageItemName(reference) ? sw::TempCopies::find(reference) : QString();
}

} // namespace

// ---- lifecycle

CDDPicture::CDDPicture() = default;

CDDPicture::CDDPicture(std::shared_ptr<sw::Image> image) : CDDPicture()
{
    m_image = std::move(image);
}

CDDPicture::CDDPicture(const CDDPicture& other) : CDDPicture()
{
    *this = other;
}

CDDPicture& CDDPicture::operator=(const CDDPicture& other)
{
    if (this != &other) {
        setData(other.m_image);
        m_strDataRef = other.m_strDataRef;
    }
    return *this;
}

CDDPicture::~CDDPicture()
{
    if (m_loader) {
        m_loader->pictureReleased();
        m_loader->cancelLoading();
    }
}

void CDDPicture::init()
{
    releaseLoader(true);
    m_bIsLoading = false;
    m_image.reset();
    m_strURL.clear();
    m_strWebSiteURL.clear();
    m_strDataRef = CDDString();
    m_cache = QImage();
    m_bCacheDirty = true;
    m_bCacheMasked = false;
    m_cacheMask.reset();
    m_bCacheHasTint = false;
    m_cacheCompType = 0;
    m_cacheFilling = kFillingStretch;
    m_cacheFillAngle = 0;
    m_cacheSize = QSize(0, 0);
    m_bHasSrcRect = false;
    m_srcRect = QRectF();
    m_cacheOpacity = 0;
}

// ---- the image

void CDDPicture::releaseLoader(bool cancel)
{
    if (!m_loader)
        return;
    std::unique_ptr<CImageURL> loader = std::move(m_loader);
    if (cancel)
        loader->cancelLoading();
    loader->pictureReleased();
}

void CDDPicture::takeAddressesFrom(const QString& name)
{
    if (const auto addresses = Ref::webAddresses(name)) {
        m_strURL = addresses->image;
        m_strWebSiteURL = addresses->page;
    }
}

void CDDPicture::setData(std::shared_ptr<sw::Image> image)
{
    releaseLoader(true);
    m_bIsLoading = false;
    m_strURL.clear();
    m_strWebSiteURL.clear();

    std::shared_ptr<sw::Image> previous = std::exchange(m_image, std::move(image));
    const QString name = m_image ? m_image->name() : QString();
    takeAddressesFrom(name);
    if (Ref::isNeedLoad(name)) {
        const auto addresses = Ref::webAddresses(name);
        if (std::shared_ptr<sw::Image> loaded =
                sw::ImageRegistry::registeredImage(Ref::loadedName(addresses->image, addresses->page))) {
            m_image = std::move(loaded);
            takeAddressesFrom(m_image->name());
        } else if ((m_loader = CImageURL::initWithDDPicture(this, name))) {
            m_bIsLoading = true;
            m_loader->startLoading();
        }
    }
    m_bCacheDirty = true;
}

void CDDPicture::setLoadedImage(std::shared_ptr<sw::Image> image)
{
    if (!image)
        return;
    const QSizeF oldSize = m_image ? m_image->size() : QSizeF();
    const QSizeF newSize = image->size();
    std::shared_ptr<sw::Image> previous = std::exchange(m_image, std::move(image));
    // A size of nothing says nothing about where the crop lies: it stays.
    if (m_bHasSrcRect && oldSize.width() > 0 && oldSize.height() > 0 && newSize.width() > 0 &&
        newSize.height() > 0) {
        const double sx = newSize.width() / oldSize.width();
        const double sy = newSize.height() / oldSize.height();
        m_srcRect = QRectF(float(m_srcRect.x() * sx), float(m_srcRect.y() * sy),
                           float(m_srcRect.width() * sx), float(m_srcRect.height() * sy));
    }
    takeAddressesFrom(m_image->name());
    m_bCacheDirty = true;
}

bool CDDPicture::hasImage() const
{
    return m_image && m_image->isValid();
}

double CDDPicture::getImageSizeX() const
{
    return m_image ? m_image->size().width() : 0;
}

double CDDPicture::getImageSizeY() const
{
    return m_image ? m_image->size().height() : 0;
}

void CDDPicture::ensureImage()
{
    if (!m_image && !m_strDataRef.isEmpty()) {
        m_image = getDataFromRef(m_strDataRef);
        m_bCacheDirty = true;
    }
}

quint64 CDDPicture::arrivals() const
{
    return m_image ? m_image->arrivals() : 0;
}

// ---- where it came from

std::shared_ptr<sw::Image> CDDPicture::getDataFromRef(const CDDString& reference)
{
    const QString path = reference.string();
    if (path.isEmpty()) {
        SW_DEBUG_LOG() << "no image reference given";
        return nullptr;
    }
    const auto readItem = [](const QString& file) {
        return sw::SharedPictureFiles::image(file,
                                             [&file] { return sw::PictureLoader::imageFromItem(file); });
    };
    std::shared_ptr<sw::Image> image = readItem(path);
    const QString backup = backupPath(path);
    if (!image && !backup.isEmpty())
        image = readItem(backup);
    else if (image && isFile(backup))
        // A picture from outside is read beside the window, whoever asks for it first: should it
        // turn out no picture, the backup is read in its place then.
        image->setFallbackFile(backup);
    if (!image) {
        SW_DEBUG_LOG() << QStringLiteral("no image data given at reference '%1'").arg(path);
    }
    return image;
}

CDDString CDDPicture::referenceInPackage(const CDDString& packagePath, const CDDString& stored)
{
    const QString path = Ref::packageItemPath(packagePath.string(), stored.string());
    if (path.isEmpty() && !stored.isEmpty())
        SW_LOG() << QStringLiteral("picture reference '%1' refused: not a file of the document")
                        .arg(stored.string());
    return CDDString(path);
}

bool CDDPicture::prefetchData(const CDDString* alternative)
{
    if (!temporaryCopyOf(m_strDataRef.string()).isEmpty())
        return true;
    if (alternative && !alternative->isEmpty()) {
        const QString file = Ref::libraryFile(CAEnvironment::maskPath(), alternative->string());
        return isFile(file) && !sw::TempCopies::copyOf(file).isEmpty();
    }
    return false;
}

QString CDDPicture::temporaryCopy() const
{
    QString copy = temporaryCopyOf(m_strDataRef.string());
    if (copy.isEmpty() && m_image)
        copy = temporaryCopyOf(Ref::withoutFullSize(m_image->name()));
    return copy;
}

void CDDPicture::onDelete()
{
    if (m_loader)
        m_loader->cancelLoading();
}

// ---- crop and cache

void CDDPicture::setSrcRect(float x, float y, float w, float h)
{
    m_srcRect = QRectF(x, y, w, h);
    m_bHasSrcRect = true;
    m_bCacheDirty = true;
}

void CDDPicture::updateCash()
{
    m_bCacheDirty = true;
}

void CDDPicture::updateImage()
{
    updateCash();
    sw::Notification notification;
    notification.name = kImageHasLoaded;
    notification.objectValue = m_strURL;
    sw::NotificationCenter::defaultCenter().post(notification);
}
