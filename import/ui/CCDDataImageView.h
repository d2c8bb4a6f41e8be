#pragma once
// A small picture in an import pane's form that drags a numbered data
// reference (its tag) onto the design; the readers of the drop give the
// number its meaning.

#include "import/ui/ImportDrag.h"

#include <QLabel>

class CCDDataImageView : public QLabel
{
    Q_OBJECT
    Q_PROPERTY(int tag READ tag WRITE setTag)
    Q_PROPERTY(QString dataType READ dataType WRITE setDataType)
public:
    using Drag = ImportDrag;

    explicit CCDDataImageView(QWidget* parent = nullptr);

    int tag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }
    // Kept for the form; nothing reads it.
    QString dataType() const { return m_dataType; }
    void setDataType(const QString& type) { m_dataType = type; }

    // The drag of the view's tag with its picture centred under the pointer.
    Drag dragForTag() const;
    void setDragStarter(ImportDragStarter starter) { m_dragStarter = std::move(starter); }

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    int m_tag = 0;
    QString m_dataType;
    ImportDragStarter m_dragStarter;
};
