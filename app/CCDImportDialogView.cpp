/*
 * A plain widget that just hands its parent to QWidget.
 */
#include "app/CCDImportDialogView.h"

CCDImportDialogView::CCDImportDialogView(QWidget* parent) : QWidget(parent) {}
