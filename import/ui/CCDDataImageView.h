#pragma once
// A small picture in an import pane's form that drags a numbered data
// reference (its tag) onto the design; the readers of the drop give the
// number its meaning.

#include <QLabel>
#include <QPixmap>
#include <QPoint>

#include <functional>

class QMimeData;

class CCDDataImageView : public QLabel
{
    Q_OBJECT
    Q_PROPERTY(int tag READ tag WRITE setTag)
    Q_PROPERTY(QString dataType READ dataType WRITE setDataType)
public:
    // What leaves by a drag: the data (the drag owns it), its picture and the
    // picture's point under the pointer.
    struct Drag
    {
        QMimeData* data = nullptr;
        QPixmap image;
        QPoint hotSpot;
    };
    // Runs the drag (tests replace it; the default runs a QDrag).
    using DragStarter = std::function<void(CCDDataImageView*, Drag)>;

    explicit CCDDataImageView(QWidget* parent = nullptr);

    int tag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }
    // Kept for the form; nothing reads it.
    QString dataType() const { return m_dataType; }
    void setDataType(const QString& type) { m_dataType = type; }

    // The drag of the view's tag with its picture centred under the pointer.
    Drag dragForTag() const;
    void setDragStarter(DragStarter starter) { m_dragStarter = std::move(starter); }

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    int m_tag = 0;
    QString m_dataType;
    DragStarter m_dragStarter;
};
