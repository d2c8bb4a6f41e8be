/*
 * Sets up a bare widget that only passes its parent on.
 */
#include "views/CCDImportDialogView.h"

CCDImportDialogView::CCDImportDialogView(QWidget* parent) : QWidget(parent) {}
