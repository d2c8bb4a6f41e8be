#pragma once
// Where a media pane shows the pictures of its last import (the artwork of
// the tracks, the photos of an album or folder, the video project's
// pictures), each draggable to the canvas; an empty state while there are
// none. Items are artwork records: "name", "hint", and "image" (a QImage) or
// "Image Path" (relative to the base folder when one is set).

#include <QVariantList>
#include <QWidget>

class ImportPictureArea : public QWidget
{
    Q_OBJECT
public:
    explicit ImportPictureArea(QWidget* parent = nullptr);
    ~ImportPictureArea() override;

    void setItems(const QVariantList& items, const QString& baseFolder = QString());
    void clear();
    // The text shown in place of pictures while there are none.
    void setEmptyStateText(const QString& text);

    int count() const { return int(m_items.size()); }
    // The items as artwork records, paths made absolute.
    QVariantList artworkRecords() const;

private:
    QVariantList m_items;
    QString m_baseFolder;
    QString m_emptyText;
};
