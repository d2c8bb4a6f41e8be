#pragma once
// One picture of the mask pickers: the picture centred in a grey bezel,
// scaled to fit, with a focus ring while its state is on. A click released
// inside a cell that shows a picture activates it.
#include <QWidget>

#include <memory>

namespace sw {
class Image;
}

class CCMaskCell : public QWidget
{
    Q_OBJECT
public:
    explicit CCMaskCell(QWidget* parent = nullptr);
    ~CCMaskCell() override;

    void setImage(std::shared_ptr<sw::Image> image);
    const std::shared_ptr<sw::Image>& image() const { return m_image; }
    // The name the cell is known by (a mask's path in the mask folder).
    void setName(const QString& name) { m_name = name; }
    QString name() const { return m_name; }
    bool state() const { return m_state; }
    void setState(bool on);

signals:
    void activated(CCMaskCell* cell);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    std::shared_ptr<sw::Image> m_image;
    QString m_name;
    bool m_state = false;
};
