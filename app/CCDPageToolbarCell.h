#pragma once
// A 24 x 24 page icon of the page strip: highlighted while it marks the
// current design element, its tag the element's index.

#include <QAbstractButton>

#include <memory>

namespace sw {
class Image;
}

class CCDPageToolbarCell : public QAbstractButton
{
    Q_OBJECT
public:
    static constexpr int kSize = 24;

    explicit CCDPageToolbarCell(QWidget* parent = nullptr);

    int tag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }
    std::shared_ptr<sw::Image> image() const { return m_image; }
    void setImage(std::shared_ptr<sw::Image> image);

    QSize sizeHint() const override { return {kSize, kSize}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::shared_ptr<sw::Image> m_image;
    int m_tag = 0;
};
