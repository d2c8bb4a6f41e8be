/*
 * A mask well that sets its base up as the Plain kind.
 */
#include "inspector/CCDMaskImageView.h"

CCDMaskImageView::CCDMaskImageView(QWidget* parent) : CCMaskImageView(parent, MaskDrop::Well::Plain) {}

CCDMaskImageView::~CCDMaskImageView() = default;
