#pragma once
// The custom paper-format editor's sheet: the paper with its label positions,
// the selected one filled in the selection colour with guide lines to the
// left and top edges and its position in the user's unit. Labels are chosen
// and dragged with the mouse, moved a point with the arrow keys, turned with
// space and removed with Delete; palette drags drop new positions. Printed,
// it gives the label shapes in black at their places and nothing else.
// Points, y from the paper's top; the widget shows them at its zoom.

#include <QPointF>
#include <QWidget>

class CCDCustomPaperFormatEditor;
class CCDPaperFormat;
struct PaperPrintResult;

class CCDCustomPaperView : public QWidget
{
    Q_OBJECT
public:
    explicit CCDCustomPaperView(CCDCustomPaperFormatEditor* editor, QWidget* parent = nullptr);

    int selectedIndex() const { return m_selectedIndex; }
    // -1 up to the label count - 1; other values are ignored.
    void selectLabelWithIndex(int index);
    // Takes the editor's format (a new one clears the selection) and its size.
    void updateView();
    void setZoom(double z);
    double zoom() const { return m_zoom; }
    // The topmost label whose outline holds the point (points); -1 when none.
    int labelIndexContainingPoint(const QPointF& point) const;
    void drawSheet(QPainter& painter, bool toScreen) const;
    // The label shapes on paper of the format's size (empty pdfPath: the printer).
    PaperPrintResult print(const QString& pdfPath = QString(), bool showPrintPanel = false);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    QPointF toPoints(const QPointF& widgetPoint) const { return widgetPoint / m_zoom; }

    CCDCustomPaperFormatEditor* m_editor;
    const CCDPaperFormat* m_paperFormat = nullptr;
    int m_selectedIndex = -1;
    double m_zoom = 1;
    bool m_dragging = false;
    QPointF m_lastPoint;
};
