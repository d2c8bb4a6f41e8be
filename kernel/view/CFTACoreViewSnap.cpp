#include "kernel/view/CFTACoreView.h"

// ==== STUBS (to be replaced) ====
float CFTACoreView::getSnap(float, const SnapTable&, float, const CFTSnapObject** hit)
{
    if (hit)
        *hit = nullptr;
    return 0;
}
int CFTACoreView::MoveSelected(double, double, int, double*, double*)
{
    return 0;
}
int CFTACoreView::MoveOperObjectDot(double, double, int, double, double, double*, double*)
{
    return 0;
}
