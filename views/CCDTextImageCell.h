#pragma once
// A text item of the import sheets' browser columns that also carries an icon
// picture; the icon is kept for whoever asks and takes no part in drawing.

#include <QStandardItem>

#include <memory>

namespace sw {
class Image;
}

class CCDTextImageCell : public QStandardItem
{
public:
    explicit CCDTextImageCell(const QString& text = QString()) : QStandardItem(text) {}

    void setIcon(std::shared_ptr<sw::Image> icon) { m_iconPicture = std::move(icon); }
    std::shared_ptr<sw::Image> iconPicture() const { return m_iconPicture; }

private:
    std::shared_ptr<sw::Image> m_iconPicture;
};
