#pragma once
// One design element as the page strip shows it: its icon and tool tip.

#include <QString>

#include <memory>

namespace sw {
class Image;
}

class CCDPageItem
{
public:
    std::shared_ptr<sw::Image> image() const { return m_image; }
    void setImage(std::shared_ptr<sw::Image> image) { m_image = std::move(image); }
    QString toolTip() const { return m_toolTip; }
    void setToolTip(const QString& toolTip) { m_toolTip = toolTip; }

private:
    std::shared_ptr<sw::Image> m_image;
    QString m_toolTip;
};
