#pragma once
// The container view of every import sheet: a plain view for their controls.

#include <QWidget>

class CCDImportDialogView : public QWidget
{
    Q_OBJECT
public:
    explicit CCDImportDialogView(QWidget* parent = nullptr);
};
