#pragma once
// Where a media pane shows the pictures of its last import (the artwork of
// the tracks, the photos of an album or folder, the video project's
// pictures), each draggable to the canvas; an empty state while there are
// none. Items are artwork records: "name", "hint", and "image" (a QImage, an
// sw::Image or an audio tag's sw::TagPicture, decoded once it is in view) or
// "Image Path" (relative to the base folder when one is set).
// The pictures show in the catalogues' thumbnail grid.

#include <QVariantList>
#include <QWidget>

class QLabel;
class QScrollArea;
class QStackedLayout;

namespace sw {
class CCPictCatalog;
}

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
    QString emptyStateText() const { return m_emptyText; }
    bool isShowingEmptyState() const;
    int count() const { return int(m_items.size()); }
    // The items as artwork records, paths made absolute.
    QVariantList artworkRecords() const;

    sw::CCPictCatalog* grid() const { return m_grid; }

private:
    void refill();

    QVariantList m_items;
    QString m_baseFolder;
    QString m_emptyText;
    sw::CCPictCatalog* m_grid;
    QScrollArea* m_scrollArea;
    QLabel* m_emptyLabel;
    QStackedLayout* m_stack;
};
