#include "kernel/view/CFTACoreView.h"

// ==== STUBS (to be replaced) ====
int CFTACoreView::MouseLDown(double, double, int)
{
    return 0;
}
int CFTACoreView::MouseMove(double, double, int)
{
    return 0;
}
int CFTACoreView::MouseUp(double, double, int)
{
    return 0;
}
int CFTACoreView::MouseLDoubleClick(double, double, int)
{
    return 0;
}
int CFTACoreView::MouseRDown(double, double, int)
{
    return 0;
}
