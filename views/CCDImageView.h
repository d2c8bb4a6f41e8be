#pragma once
// The image well: an editable picture view taking pictures dropped from the
// catalogues, the import panes and the file manager. Beside the picture it
// shows it carries the picture the drop names (maskImage), the value the rest
// of the application uses. A picture with a registered name is shared; any
// other is carried as a private copy.
#include "views/CCDImageCell.h"

#include <QWidget>

#include <memory>

class QMimeData;
namespace sw {
class Image;
}

class CCDImageView : public QWidget
{
    Q_OBJECT
public:
    explicit CCDImageView(QWidget* parent = nullptr);
    ~CCDImageView() override;

    const std::shared_ptr<sw::Image>& maskImage() const { return m_maskImage; }
    // With a picture: the one registered under its name, else a copy. With
    // null: an unnamed picture goes, a registered one stays carried.
    void setMaskImage(const std::shared_ptr<sw::Image>& picture);
    // The picture shown.
    const std::shared_ptr<sw::Image>& image() const { return m_cell.image(); }
    void setImage(const std::shared_ptr<sw::Image>& image);
    CCDImageCell& cell() { return m_cell; }

    // A drop's data, read and applied. False, with nothing changed, when the
    // drop yields no picture (files dropped of which none was read are named
    // to the user, with why).
    bool concludeDragOperation(const QMimeData& data);

signals:
    // A drop changed the well.
    void action(CCDImageView* sender);

protected:
    void paintEvent(QPaintEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QRectF cellFrame() const;

    CCDImageCell m_cell;
    std::shared_ptr<sw::Image> m_maskImage;
};
