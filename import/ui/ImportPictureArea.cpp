#include "import/ui/ImportPictureArea.h"

#include "base/ArtworkRecord.h"
#include "catalogues/CCGoogleSearch.h"
#include "foundation/PictureReference.h"
#include "import/AudioFileCover.h"
#include "import/TagPicture.h"
#include "platform/picture/Image.h"
#include "views/CCPictCatalog.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QLabel>
#include <QProgressBar>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedLayout>

#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace {

namespace Artwork = sw::ArtworkRecord;

// Covers from audio tags come by the hundred: each is read only when its cell
// first comes into view, and the cell keeps a copy scaled to its size, while a
// drag reads the whole picture again. Tracks that share one cover share it.
class CoverPictures
{
public:
    explicit CoverPictures(const QSize& thumbnail) : m_thumbnail(thumbnail) {}

    // The cell picture of a cover value (a TagPicture or an AudioFileCover); null for other values.
    std::shared_ptr<sw::Image> thumbnailFor(const QVariant& value, const QString& name)
    {
        std::function<QByteArray()> read;
        if (value.metaType() == QMetaType::fromType<sw::TagPicture>()) {
            const auto picture = value.value<sw::TagPicture>();
            if (picture.isNull())
                return nullptr;
            read = [picture] { return picture.data(); };
        } else if (value.metaType() == QMetaType::fromType<sw::AudioFileCover>()) {
            const auto cover = value.value<sw::AudioFileCover>();
            if (cover.isNull())
                return nullptr;
            read = [cover] { return cover.data(); };
        } else {
            return nullptr;
        }
        for (const Cover& known : m_covers) {
            if (known.value == value)
                return known.thumbnail;
        }
        Cover cover{
            value,
            name,
            read,
            sw::Image::readingOnDemand([read, size = m_thumbnail] { return scaledCopy(read(), size); }),
            {}};
        m_covers.push_back(std::move(cover));
        return m_covers.back().thumbnail;
    }

    // The whole picture of a cell's thumbnail, named for the drag; null for other pictures.
    std::shared_ptr<sw::Image> fullSize(const std::shared_ptr<sw::Image>& shown)
    {
        for (Cover& cover : m_covers) {
            if (cover.thumbnail != shown)
                continue;
            if (auto full = cover.full.lock())
                return full;
            auto full = sw::Image::readingOnDemand(cover.read);
            full->setName(sw::CCPictGridModel::freeFullSizeName(cover.name));
            cover.full = full;
            return full;
        }
        return nullptr;
    }

private:
    // The picture fitted into `size`, as PNG; the bytes themselves when they already fit.
    static QByteArray scaledCopy(const QByteArray& bytes, const QSize& size)
    {
        QBuffer buffer;
        buffer.setData(bytes);
        buffer.open(QIODevice::ReadOnly);
        QImageReader reader(&buffer);
        const QSize whole = reader.size();
        if (!whole.isValid() || (whole.width() <= size.width() && whole.height() <= size.height()))
            return bytes;
        reader.setScaledSize(whole.scaled(size, Qt::KeepAspectRatio));
        const QImage scaled = reader.read();
        if (scaled.isNull())
            return {};
        QByteArray png;
        QBuffer out(&png);
        out.open(QIODevice::WriteOnly);
        scaled.save(&out, "PNG");
        return png;
    }

    struct Cover
    {
        QVariant value;
        QString name;
        std::function<QByteArray()> read;
        std::shared_ptr<sw::Image> thumbnail;
        std::weak_ptr<sw::Image> full;
    };
    QSize m_thumbnail;
    std::vector<Cover> m_covers;
};

std::shared_ptr<sw::Image> pictureOf(const QVariant& value, const QString& name, CoverPictures& covers)
{
    // Before the conversion to a picture, which would read the cover now.
    if (auto thumbnail = covers.thumbnailFor(value, name))
        return thumbnail;
    if (value.metaType() == QMetaType::fromType<sw::TagPicture>() ||
        value.metaType() == QMetaType::fromType<sw::AudioFileCover>())
        return nullptr;
    if (value.canConvert<std::shared_ptr<sw::Image>>()) {
        if (auto image = value.value<std::shared_ptr<sw::Image>>())
            return image;
    }
    const QImage bitmap = value.value<QImage>();
    return bitmap.isNull() ? nullptr : sw::Image::fromBitmap(bitmap);
}

// The deepest folder that holds every path ("/" at worst); empty without paths.
QString commonFolder(const QStringList& paths)
{
    std::optional<QStringList> common;
    for (const QString& path : paths) {
        const QStringList parts = QFileInfo(path).absolutePath().split(u'/');
        if (!common) {
            common = parts;
            continue;
        }
        qsizetype same = 0;
        while (same < common->size() && same < parts.size() && common->at(same) == parts.at(same))
            ++same;
        common->resize(same);
    }
    if (!common)
        return QString();
    const QString folder = common->join(u'/');
    return folder.isEmpty() ? QStringLiteral("/") : folder;
}

// Cell pictures of covers: the cell's picture area at twice its size in points, for dense screens.
constexpr QSize kThumbnailPixels(128, 130);

} // namespace

class ImportPictureArea::Covers : public CoverPictures
{
    using CoverPictures::CoverPictures;
};

ImportPictureArea::ImportPictureArea(QWidget* parent)
    : QWidget(parent), m_grid(new sw::CCPictCatalog), m_scrollArea(new QScrollArea), m_emptyLabel(new QLabel),
      m_stack(new QStackedLayout(this)), m_progress(new QProgressBar(this))
{
    m_grid->installInScrollArea(m_scrollArea);
    m_grid->setFullSizePicture([this](const std::shared_ptr<sw::Image>& shown) {
        return m_covers ? m_covers->fullSize(shown) : nullptr;
    });
    // Busy: no steps to count while the search waits for its page.
    m_progress->setRange(0, 0);
    m_progress->setTextVisible(false);
    m_progress->setFixedWidth(120);
    m_progress->hide();
    m_emptyLabel->setAlignment(Qt::AlignCenter);
    m_emptyLabel->setWordWrap(true);
    m_emptyLabel->setEnabled(false);
    m_stack->setContentsMargins(0, 0, 0, 0);
    m_stack->addWidget(m_scrollArea);
    m_stack->addWidget(m_emptyLabel);
    m_stack->setCurrentWidget(m_emptyLabel);
}

ImportPictureArea::~ImportPictureArea()
{
    // The grid asks the covers for drags until it goes.
    m_grid->setFullSizePicture(nullptr);
}

void ImportPictureArea::setItems(const QVariantList& items, const QString& baseFolder)
{
    m_items = items;
    m_baseFolder = baseFolder;
    refill();
}

void ImportPictureArea::clear()
{
    setItems({});
}

void ImportPictureArea::prepareForSearch(sw::CCGoogleSearch* search)
{
    m_items.clear();
    m_covers.reset();
    m_grid->prepareMatrixWithSender(search);
    showGridOrEmptyState();
}

void ImportPictureArea::addSearchResult(sw::CCGoogleSearch* search, sw::CCGoogleSearchItem* item)
{
    m_grid->DynamicAddImage(search, item);
    showGridOrEmptyState();
}

void ImportPictureArea::clearLoadingCells()
{
    m_grid->clearLoadingCells();
    showGridOrEmptyState();
}

void ImportPictureArea::scrollToTop()
{
    m_scrollArea->horizontalScrollBar()->setValue(0);
    m_scrollArea->verticalScrollBar()->setValue(0);
}

void ImportPictureArea::showProgress(bool shown)
{
    m_progress->setVisible(shown);
    if (shown) {
        placeProgress();
        m_progress->raise();
    }
}

bool ImportPictureArea::isShowingProgress() const
{
    return !m_progress->isHidden();
}

void ImportPictureArea::placeProgress()
{
    const QSize box = m_progress->sizeHint().expandedTo(QSize(m_progress->width(), 0));
    m_progress->setGeometry(qMax(0, (width() - box.width()) / 2), qMax(0, (height() - box.height()) / 2),
                            box.width(), box.height());
}

void ImportPictureArea::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placeProgress();
}

void ImportPictureArea::showGridOrEmptyState()
{
    // Whatever fills the grid, its own pictures or a search's, shows in place of the empty state.
    m_stack->setCurrentWidget(m_grid->model().imagesCount() > 0 ? static_cast<QWidget*>(m_scrollArea)
                                                                : m_emptyLabel);
}

void ImportPictureArea::setEmptyStateText(const QString& text)
{
    m_emptyText = text;
    m_emptyLabel->setText(text);
}

bool ImportPictureArea::isShowingEmptyState() const
{
    return m_stack->currentWidget() == m_emptyLabel;
}

QVariantList ImportPictureArea::artworkRecords() const
{
    QVariantList records;
    records.reserve(m_items.size());
    for (const QVariant& item : m_items) {
        QVariantMap record = item.toMap();
        const QString path = record.value(Artwork::ImagePath).toString();
        if (!path.isEmpty() && !m_baseFolder.isEmpty())
            record.insert(Artwork::ImagePath, QDir(m_baseFolder).absoluteFilePath(path));
        records.append(record);
    }
    return records;
}

void ImportPictureArea::refill()
{
    const QVariantList records = artworkRecords();
    QStringList paths;
    for (const QVariant& record : records) {
        const QString path = record.toMap().value(Artwork::ImagePath).toString();
        if (!path.isEmpty())
            paths.append(path);
    }
    // The grid decodes the thumbnails of files it names relative to one folder,
    // and draws no picture that still has a file to read: files in several
    // folders (a video project's package and the home folder's pictures) are
    // named relative to the one that holds them all.
    const QString folder = m_baseFolder.isEmpty() ? commonFolder(paths) : QDir::cleanPath(m_baseFolder);
    QVariantList cells;
    m_covers = std::make_unique<Covers>(kThumbnailPixels);
    for (const QVariant& entry : records) {
        const QVariantMap record = entry.toMap();
        const QString name = record.value(Artwork::Name).toString();
        QVariantMap cell{{Artwork::Hint, record.value(Artwork::Hint, name)}};
        const QString path = record.value(Artwork::ImagePath).toString();
        if (std::shared_ptr<sw::Image> image = pictureOf(record.value(Artwork::Image), name, *m_covers)) {
            cell.insert(Artwork::Name, name);
            cell.insert(Artwork::Image, QVariant::fromValue(image));
        } else if (path.isEmpty() || !QFileInfo::exists(path)) {
            continue;
        } else if (const QString relative = QDir(folder).relativeFilePath(path);
                   !folder.isEmpty() && !sw::PictureReference::libraryFile(folder, relative).isEmpty()) {
            cell.insert(Artwork::Name, relative);
        } else {
            std::shared_ptr<sw::Image> file = sw::Image::referringToFile(path);
            file->setName(sw::PictureReference::fileName(path));
            cell.insert(Artwork::Name, QFileInfo(path).fileName());
            cell.insert(Artwork::Image, QVariant::fromValue(file));
        }
        if (cell.value(Artwork::Hint).toString().isEmpty())
            cell.insert(Artwork::Hint, QFileInfo(path).completeBaseName());
        cells.append(cell);
    }
    m_grid->changeBySearch(cells, folder);
    showGridOrEmptyState();
}
