#pragma once
// What a component asks of the editing view it is edited in: the zoom its
// selection marks are sized by, and whether the view is resizing a group (smart
// selection) with that group's rectangle. The editing view implements it.

#include <QRectF>

class CFTViewContext
{
public:
    virtual ~CFTViewContext() = default;
    virtual double zoom() const = 0;
    virtual bool isGroupMode() const = 0;
    virtual QRectF groupRect() const = 0;
};
