#pragma once
// The thumbnail grid every picture browser shows: 74 x 90 point cells 3 points
// apart, each moved 2.5 points right and down, in as many columns as the width
// holds. Painting only draws what has been decoded: the cells in view and one
// row beyond are queued on the thumbnail loader, and their pictures arrive
// later. Pictures shown are kept up to a byte bound; past it, those of the
// cells seen longest ago are let go and decoded again when they come back.
//
// A click on a cell with a picture selects it and sends the grid's action
// through the ActionRouter; a click on a cell whose file is gone says which
// file is missing instead, and one on a file of a kind listed but not read
// (EPS, PostScript) that it was not placed and why. A press moved past the
// drag distance drags the picture through the drag starter (tests install
// their own to read what a drag carries); a file not read is dragged as the
// file itself, which a canvas refuses saying why.

#include "catalogues/CCCellPicture.h"
#include "catalogues/CCPictGridModel.h"
#include "views/CellPress.h"

#include <QHash>
#include <QImage>
#include <QPixmap>
#include <QPointer>
#include <QScrollArea>
#include <QSet>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QMimeData;

namespace sw {

class CCGoogleSearch;
class CCGoogleSearchItem;
class CCThumbnailLoader;
class Image;

class CCPictCatalog : public QWidget
{
    Q_OBJECT

public:
    static constexpr qint64 kDefaultCacheBytes = 24LL * 1024 * 1024;

    struct Drag
    {
        QMimeData* data = nullptr; // handed over to the starter
        QPixmap image;
        QPoint hotSpot;
    };
    // Runs a drag; the default one runs a QDrag from the grid.
    using DragStarter = std::function<void(CCPictCatalog* grid, Drag drag)>;
    // A basic-shape file dragged: the shape's payload and its look (the hot spot
    // is the grid's), made by the canvas that takes it; without one, shapes are
    // not dragged.
    using ShapePayload = std::function<Drag(const QString& file, const QSizeF& size)>;

    explicit CCPictCatalog(QWidget* parent = nullptr);
    ~CCPictCatalog() override;

    // Puts the grid into the scroll area with a CCCatalogScroller as its vertical scroll bar.
    void installInScrollArea(QScrollArea* area);
    QScrollArea* scrollArea() const { return m_scrollArea; }

    const CCPictGridModel& model() const { return m_model; }

    void changeBySearch(const QVariantList& items, const QString& folder);
    void fillWithReferences(const QStringList& references, const QStringList& hints);
    void clearMatrix();
    void prepareMatrixWithSender(CCGoogleSearch* search);
    // One placeholder for each of count results.
    void prepareMatrix(int count);
    void DynamicAddImage(CCGoogleSearch* search, CCGoogleSearchItem* item);
    void clearLoadingCells();
    double fitMatrixWithSize(const QSizeF& newSize, const QSizeF& oldSize, bool live);

    QVariantList getImages() const { return m_model.getImages(); }
    int imagesCount() const { return m_model.imagesCount(); }
    void setLoadByReference(bool on) { m_loadByReference = on; }
    bool isLoadByReference() const { return m_loadByReference; }
    void setAllowLoadingWhileScroll(bool on) { m_allowLoadingWhileScroll = on; }
    bool isAllowLoadingWhileScroll() const { return m_allowLoadingWhileScroll; }

    // The action sent on a click, to the target or along the responder chain.
    void setAction(const QString& selector) { m_action = selector; }
    void setTarget(QObject* target) { m_target = target; }
    int selectedIndex() const { return m_selected; }
    // The selected cell's reference and its picture's registry name (the canvas reads them).
    QString selectedImageRef() const;
    QString selectedImageName() const;

    // Geometry, in grid coordinates: cells of 74 x 90 points at every width (a column the view
    // holds only in part is cut at its edge).
    QRectF cellFrame(int index) const;
    // The cell under the point, or -1.
    int cellAtPoint(const QPointF& point) const;

    // The drag a press on the cell would start; empty (no data) for none.
    virtual Drag dragForCell(int index);
    // The file the cell's picture is read from, when it is a file of the
    // user's ("PREFIX_FILE" references and pictures); empty for other pictures.
    virtual QString fileOfCell(int index) const;
    // For cells that show a smaller copy of their picture: the picture a drag
    // carries instead (named in the registry); null for the cell's own.
    using FullSizePicture = std::function<std::shared_ptr<Image>(const std::shared_ptr<Image>& shown)>;
    void setFullSizePicture(FullSizePicture picture) { m_fullSizePicture = std::move(picture); }
    void setDragStarter(DragStarter starter);
    static void setShapePayload(ShapePayload payload);

    void setCacheBytes(qint64 bytes) { m_cacheBytes = bytes; }
    qint64 cacheBytes() const { return m_cacheBytes; }
    // Bytes of the decoded pictures the cells hold now.
    qint64 shownBytes() const { return m_shownBytes; }
    CCThumbnailLoader& loader() const { return *m_loader; }
    // Decodes asked for since the last refill (tests, bench).
    int decodeRequests() const { return m_decodeRequests; }

    QSize sizeHint() const override;

public slots:
    void stopTrackingScrollerKnob(QObject* scroller);

protected:
    // Where a cell's picture is decoded from, and its registry name.
    virtual std::optional<CCCellPicture> pictureForReference(const QString& reference) const;
    // The decoded picture a cell shows now; null when it has none.
    QImage shownPicture(const QString& reference) const;

    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void sizeToCells();
    void refilled();
    // The cells in view, and one row beyond, get their decodes queued; the queue drops the others.
    void requestVisible();
    QRectF visibleArea() const;
    void pictureDecoded(const QString& reference, const QImage& image);
    void trimShown();
    bool loadingAllowed() const;
    bool hasPicture(int index) const;
    // Says which file is missing when the cell's file is gone; false when it is there.
    bool toldMissingFile(int index);
    // The cell's file when it is of a kind the grid lists but nothing here reads; else empty.
    QString unreadFileOfCell(int index) const;
    // Says that such a file was not placed, and why; false for any other cell.
    bool toldUnreadFile(int index);
    void drawCell(QPainter& painter, int index);

    CCPictGridModel m_model;
    std::unique_ptr<CCThumbnailLoader> m_loader;
    QPointer<QScrollArea> m_scrollArea;
    const QObject* m_viewport = nullptr; // see GridScrollArea::viewportResize
    bool m_loadByReference = true;
    bool m_allowLoadingWhileScroll = true;
    QString m_action;
    QPointer<QObject> m_target;
    int m_selected = -1;
    CellPress m_press;
    DragStarter m_dragStarter;
    FullSizePicture m_fullSizePicture;
    std::shared_ptr<Image> m_plate;
    std::shared_ptr<Image> m_loading;
    quint64 m_generation = 0;
    qint64 m_cacheBytes = kDefaultCacheBytes;
    qint64 m_shownBytes = 0;
    // Decoded pictures by cell reference, with the turn they were last painted.
    struct Shown
    {
        QImage pixels;
        std::shared_ptr<Image> image; // keeps the registry name
        quint64 turn = 0;
    };
    QHash<QString, Shown> m_shown;
    QSet<QString> m_requested;
    bool m_requestQueued = false;
    quint64 m_turn = 0;
    int m_decodeRequests = 0;
    // Full-size pictures a drag named: kept so that their names live.
    QHash<QString, std::shared_ptr<Image>> m_dragged;
};

} // namespace sw
