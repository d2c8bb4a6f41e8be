#pragma once
// The mask matrix of the Image page: three columns of 65-point cells without
// spacing, where no cell need be selected.
#include "inspector/CCMaskCatalog.h"

class CCDMaskCatalog : public CCMaskCatalog
{
    Q_OBJECT
public:
    explicit CCDMaskCatalog(QWidget* parent = nullptr);
    ~CCDMaskCatalog() override;
};
