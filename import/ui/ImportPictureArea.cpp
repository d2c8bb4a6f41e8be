#include "import/ui/ImportPictureArea.h"

#include <QDir>

ImportPictureArea::ImportPictureArea(QWidget* parent) : QWidget(parent) {}

ImportPictureArea::~ImportPictureArea() = default;

void ImportPictureArea::setItems(const QVariantList& items, const QString& baseFolder)
{
    m_items = items;
    m_baseFolder = baseFolder;
    update();
}

void ImportPictureArea::clear()
{
    setItems({});
}

void ImportPictureArea::setEmptyStateText(const QString& text)
{
    m_emptyText = text;
    update();
}

QVariantList ImportPictureArea::artworkRecords() const
{
    QVariantList records;
    records.reserve(m_items.size());
    for (const QVariant& item : m_items) {
        QVariantMap record = item.toMap();
        const QString path = record.value(QStringLiteral("Image Path")).toString();
        if (!path.isEmpty() && !m_baseFolder.isEmpty())
            record.insert(QStringLiteral("Image Path"), QDir(m_baseFolder).absoluteFilePath(path));
        records.append(record);
    }
    return records;
}
