#include "import/ui/ImportPictureArea.h"

#include "catalogues/ui/CCPictCatalog.h"
#include "foundation/PictureReference.h"
#include "import/TagPicture.h"
#include "platform/Image.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QScrollArea>
#include <QStackedLayout>

#include <utility>
#include <vector>

namespace {

const QString kImagePath = QStringLiteral("Image Path");
const QString kImage = QStringLiteral("image");
const QString kName = QStringLiteral("name");
const QString kHint = QStringLiteral("hint");

// A cover from an audio tag is decoded only when its cell first comes into
// view (or is dragged): a sheet hands over hundreds. Tracks that share one
// picture share its image.
class TagPictures
{
public:
    std::shared_ptr<sw::Image> imageFor(const sw::TagPicture& picture)
    {
        for (const auto& [known, image] : m_made) {
            if (known == picture)
                return image;
        }
        auto image = sw::Image::readingOnDemand([picture] { return picture.data(); });
        m_made.emplace_back(picture, image);
        return image;
    }

private:
    std::vector<std::pair<sw::TagPicture, std::shared_ptr<sw::Image>>> m_made;
};

std::shared_ptr<sw::Image> pictureOf(const QVariant& value, TagPictures& tagPictures)
{
    // Before the conversion to a picture, which would decode the cover now.
    if (value.metaType() == QMetaType::fromType<sw::TagPicture>()) {
        const auto picture = value.value<sw::TagPicture>();
        return picture.isNull() ? nullptr : tagPictures.imageFor(picture);
    }
    if (value.canConvert<std::shared_ptr<sw::Image>>()) {
        if (auto image = value.value<std::shared_ptr<sw::Image>>())
            return image;
    }
    const QImage bitmap = value.value<QImage>();
    return bitmap.isNull() ? nullptr : sw::Image::fromBitmap(bitmap);
}

// The folder every path lies in, when they share one.
QString commonFolder(const QStringList& paths)
{
    QString folder;
    for (const QString& path : paths) {
        const QString parent = QFileInfo(path).absolutePath();
        if (folder.isEmpty())
            folder = parent;
        else if (folder != parent)
            return QString();
    }
    return folder;
}

} // namespace

ImportPictureArea::ImportPictureArea(QWidget* parent)
    : QWidget(parent), m_grid(new sw::CCPictCatalog), m_scrollArea(new QScrollArea), m_emptyLabel(new QLabel),
      m_stack(new QStackedLayout(this))
{
    m_grid->installInScrollArea(m_scrollArea);
    m_emptyLabel->setAlignment(Qt::AlignCenter);
    m_emptyLabel->setWordWrap(true);
    m_emptyLabel->setEnabled(false);
    m_stack->setContentsMargins(0, 0, 0, 0);
    m_stack->addWidget(m_scrollArea);
    m_stack->addWidget(m_emptyLabel);
    m_stack->setCurrentWidget(m_emptyLabel);
}

ImportPictureArea::~ImportPictureArea() = default;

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
        const QString path = record.value(kImagePath).toString();
        if (!path.isEmpty() && !m_baseFolder.isEmpty())
            record.insert(kImagePath, QDir(m_baseFolder).absoluteFilePath(path));
        records.append(record);
    }
    return records;
}

void ImportPictureArea::refill()
{
    const QVariantList records = artworkRecords();
    QStringList paths;
    for (const QVariant& record : records) {
        const QString path = record.toMap().value(kImagePath).toString();
        if (!path.isEmpty())
            paths.append(path);
    }
    // The grid reads files relative to one folder, with its own thumbnail
    // decoding; a picture elsewhere goes in as a reference to its file.
    const QString folder = m_baseFolder.isEmpty() ? commonFolder(paths) : QDir::cleanPath(m_baseFolder);
    QVariantList cells;
    TagPictures tagPictures;
    for (const QVariant& entry : records) {
        const QVariantMap record = entry.toMap();
        const QString name = record.value(kName).toString();
        QVariantMap cell{{kHint, record.value(kHint, name)}};
        const QString path = record.value(kImagePath).toString();
        if (std::shared_ptr<sw::Image> image = pictureOf(record.value(kImage), tagPictures)) {
            cell.insert(kName, name);
            cell.insert(kImage, QVariant::fromValue(image));
        } else if (path.isEmpty() || !QFileInfo::exists(path)) {
            continue;
        } else if (const QString relative = QDir(folder).relativeFilePath(path);
                   !folder.isEmpty() && !sw::PictureReference::libraryFile(folder, relative).isEmpty()) {
            cell.insert(kName, relative);
        } else {
            std::shared_ptr<sw::Image> file = sw::Image::referringToFile(path);
            file->setName(sw::PictureReference::fileName(path));
            cell.insert(kName, QFileInfo(path).fileName());
            cell.insert(kImage, QVariant::fromValue(file));
        }
        if (cell.value(kHint).toString().isEmpty())
            cell.insert(kHint, QFileInfo(path).completeBaseName());
        cells.append(cell);
    }
    m_grid->changeBySearch(cells, folder);
    m_stack->setCurrentWidget(m_grid->model().imagesCount() > 0 ? static_cast<QWidget*>(m_scrollArea)
                                                                : m_emptyLabel);
}
