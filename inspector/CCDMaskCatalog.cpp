/*
 * Builds the mask matrix by handing CCMaskCatalog a fixed layout.
 */
#include "inspector/CCDMaskCatalog.h"

CCDMaskCatalog::CCDMaskCatalog(QWidget* parent) : CCMaskCatalog(parent, 3, 0, 65, true) {}

CCDMaskCatalog::~CCDMaskCatalog() = default;
