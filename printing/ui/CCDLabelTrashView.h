#pragma once
// The print sheet's label trash: an element dragged off a label position of
// the printed sheet and dropped here is taken off that position (emptied on a
// label sheet, removed with the rest stacked anew on plain paper). Drags
// from the design-element matrix, of another document or naming no position
// of the sheet are refused. A caption beside the bin says what it is for.

#include <QWidget>

class CCDPrintingView;
class QMimeData;

class CCDLabelTrashView : public QWidget
{
    Q_OBJECT
public:
    explicit CCDLabelTrashView(QWidget* parent = nullptr);

    // The printed sheet view of the window (tag 27); null when none.
    CCDPrintingView* printingView() const;
    // The position a drop would take off the sheet; -1 when it takes none.
    int positionForDrop(const QMimeData* data) const;
    // Takes the dragged element off its position; false when refused.
    bool concludeDrop(const QMimeData* data);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
};
