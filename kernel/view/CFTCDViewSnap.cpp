#include "kernel/view/CFTCDView.h"

// ==== STUBS (to be replaced) ====
void CFTCDView::FillSnapArrays(bool)
{
    mSnap.clear();
}
