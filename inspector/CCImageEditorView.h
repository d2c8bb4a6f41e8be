#pragma once
// The crop editor's picture view: the whole picture at the editor's scale,
// with a rubber-band selection drawn, moved and resized by the mouse; outside
// the selection the picture is dimmed. It sits in a scroll area and is at
// least as large as the area's viewport, the picture centred in it.
//
// Rectangles are in picture units with y growing upwards, as crops are
// stored; the view flips them to draw. The stored selection may have a
// negative width or height right after a band dragged left or down; it is
// reported normalised and kept inside the picture.
#include <QImage>
#include <QRectF>
#include <QWidget>

#include <memory>

class CCImageEditorController;
namespace sw {
class Image;
}

class CCImageEditorView : public QWidget
{
    Q_OBJECT
public:
    // The edges a drag moves (edge bits): the stored x edge, the stored
    // x + width edge, the stored y + height edge, the stored y edge; none moves
    // the whole selection.
    enum Edge { XEdge = 1, XWidthEdge = 2, YHeightEdge = 4, YEdge = 8 };
    static constexpr double kMinimumScale = 0.02;
    static constexpr double kMaximumScale = 80;

    explicit CCImageEditorView(QWidget* parent = nullptr);
    ~CCImageEditorView() override;

    void setEditorController(CCImageEditorController* controller) { m_editorController = controller; }

    // ---- picture and size
    void setPicture(std::shared_ptr<sw::Image> picture);
    const std::shared_ptr<sw::Image>& picture() const { return m_picture; }
    QSizeF pictureSize() const;
    // Sizes the view for the picture at the current scale and redraws.
    void updateSize();
    // The scroll area's viewport (the content area, both scroll bars shown).
    QSizeF contentSize() const;

    // ---- selection
    // Stores the rectangle and marks it chosen.
    void setSelection(const QRectF& rect);
    // Normalised, shifted into the picture, then clipped to it.
    QRectF getSelection() const;
    // The rectangle as stored (its size may be negative).
    QRectF storedSelection() const { return m_selectionRect; }
    bool isSelected() const { return m_bSelected; }
    bool isTouched() const { return m_bTouched; }
    void setTouched(bool touched);
    bool isSelectionHFlipped() const { return m_selectionRect.width() < 0; }
    bool isSelectionVFlipped() const { return m_selectionRect.height() < 0; }
    bool isFitToSelection() const { return m_bFitSelectionScale; }

    // ---- scale
    double getScaleFactor() const { return m_scaleFactor; }
    // Held within kMinimumScale and kMaximumScale; resizes and re-centres.
    void setScaleFactor(double scale);
    // Centres the selection (or the picture) in the visible area.
    void adobtPositionToCenter();
    // Right click: zooms to the selection with a margin, or back.
    void fitToSelection();
    QPointF pickPoint() const { return m_pickPoint; }

    // ---- mouse, in picture units
    void mouseDownAt(QPointF point);
    void mouseDraggedTo(QPointF point);
    void mouseUpAt();
    // Positive: wheel up.
    void scrollWheel(int delta);
    // The cursor kind (CAEnvironment::cursorFromType) over a point of the visible area.
    int cursorTypeAt(QPointF point) const;

    // ---- mapping between picture units and widget pixels
    QPointF toWidget(QPointF point) const;
    QRectF toWidget(const QRectF& rect) const;
    QPointF toPicture(QPointF widgetPoint) const;
    // The visible rectangle in picture units.
    QRectF visiblePictureRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    class QScrollArea* scrollArea() const;
    QPointF clamped(QPointF point) const;
    QPointF origin() const;
    // The widget area a change of the selection repaints.
    // The selection as drawn (normalised, inside the picture); null when none.
    QRectF shownSelection() const;
    QRect selectionDamage(const QRectF& shown) const;
    void selectionChanged(const QRectF& before);
    void drawPicture(class QPainter& painter, const QRect& exposed);
    // Below scale 1, a copy of the picture reduced for drawing; null to draw the picture itself.
    const QImage* reducedPicture();

    CCImageEditorController* m_editorController = nullptr;
    std::shared_ptr<sw::Image> m_picture;
    bool m_bTouched = false;
    bool m_bSelected = false;
    bool m_bFitSelectionScale = false;
    bool m_bMoved = false;
    QRectF m_moveRect;
    int m_currSideResizing = 0;
    QRectF m_selectionRect;
    QPointF m_pickPoint;
    double m_scaleFactor = 1;
    double m_origScaleFactor = 1;
    // The picture reduced for scales below 1 (reducedPicture).
    QImage m_scaledCache;
    quint64 m_scaledArrivals = 0;
};
