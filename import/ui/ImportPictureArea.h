#pragma once
// Where a media pane shows the pictures of its last import (the artwork of
// the tracks, the photos of an album or folder, the video project's
// pictures), each draggable to the canvas; an empty state while there are
// none. Items are artwork records (sw::ArtworkRecord): "name", "hint", and
// "image" (a QImage, an sw::Image, or an audio file's cover: an sw::TagPicture
// or sw::AudioFileCover, read once it is in view and kept scaled to the cell, a
// drag reading it whole) or "Image Path" (relative to the base folder when one
// is set).
// The pictures show in the catalogues' thumbnail grid, where an internet
// search's results can take their place.

#include <QVariantList>
#include <QWidget>

#include <memory>

class QLabel;
class QProgressBar;
class QScrollArea;
class QStackedLayout;

namespace sw {
class CCGoogleSearch;
class CCGoogleSearchItem;
class CCPictCatalog;
} // namespace sw

class ImportPictureArea : public QWidget
{
    Q_OBJECT
public:
    explicit ImportPictureArea(QWidget* parent = nullptr);
    ~ImportPictureArea() override;

    void setItems(const QVariantList& items, const QString& baseFolder = QString());
    void clear();

    // An internet search's results in place of the items: a placeholder for
    // each, filled as the thumbnails arrive; the loading ones removed.
    void prepareForSearch(sw::CCGoogleSearch* search);
    void addSearchResult(sw::CCGoogleSearch* search, sw::CCGoogleSearchItem* item);
    void clearLoadingCells();
    void scrollToTop();
    // A busy indicator centred over the pictures.
    void showProgress(bool shown);
    bool isShowingProgress() const;
    // The text shown in place of pictures while there are none.
    void setEmptyStateText(const QString& text);
    QString emptyStateText() const { return m_emptyText; }
    bool isShowingEmptyState() const;
    int count() const { return int(m_items.size()); }
    // The items as artwork records, paths made absolute.
    QVariantList artworkRecords() const;

    sw::CCPictCatalog* grid() const { return m_grid; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    class Covers;

    void refill();
    void showGridOrEmptyState();
    void placeProgress();

    QVariantList m_items;
    QString m_baseFolder;
    QString m_emptyText;
    sw::CCPictCatalog* m_grid;
    QScrollArea* m_scrollArea;
    QLabel* m_emptyLabel;
    QStackedLayout* m_stack;
    QProgressBar* m_progress;
    // The covers of the items, asked for the whole picture when a cell is dragged.
    std::unique_ptr<Covers> m_covers;
};
