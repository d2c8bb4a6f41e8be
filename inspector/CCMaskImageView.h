#pragma once
// The custom mask well: the user drops a picture on it (a catalogue picture,
// a file, picture data) to use as a mask. It shows the dropped picture and
// keeps a copy prepared for masking; its cell state says whether the custom
// mask is the one chosen. This is the Image page's well; CCDMaskImageView
// reads drops by the other well's rules.
#include "views/MaskDrop.h"

#include <QWidget>

#include <memory>

class CCMaskCell;
namespace sw {
class Image;
}

class CCMaskImageView : public QWidget
{
    Q_OBJECT
public:
    explicit CCMaskImageView(QWidget* parent = nullptr);
    ~CCMaskImageView() override;

    // The prepared mask, or null.
    const std::shared_ptr<sw::Image>& maskImage() const { return m_maskImage; }
    // Keeps a prepared copy of the picture; null drops the mask.
    void setMaskImage(const std::shared_ptr<sw::Image>& picture);
    // A picture other than the one shown becomes the mask and is shown; the
    // state goes on for a picture, off for null. Answers whether one was given.
    bool selectCellByImage(const std::shared_ptr<sw::Image>& picture);
    // The picture shown (unconverted).
    std::shared_ptr<sw::Image> image() const;
    bool state() const;
    void setState(bool on);

    // A drop's data, read and applied; false when it changed nothing (files
    // dropped of which none was read are named to the user, with why).
    bool concludeDrop(const QMimeData& data);

signals:
    // A drop set a new mask: the page applies it.
    void action(CCMaskImageView* sender);

protected:
    CCMaskImageView(QWidget* parent, MaskDrop::Well well);
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    MaskDrop::Well m_well;
    CCMaskCell* m_cell = nullptr;
    std::shared_ptr<sw::Image> m_maskImage;
};
