#pragma once
// The other mask well: catalogue names and picture files are taken from the
// registry, and only TIFF data makes a picture.
#include "inspector/CCMaskImageView.h"

class CCDMaskImageView : public CCMaskImageView
{
    Q_OBJECT
public:
    explicit CCDMaskImageView(QWidget* parent = nullptr);
    ~CCDMaskImageView() override;
};
