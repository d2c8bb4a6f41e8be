#pragma once
// The "smart shapes" page: the content library's basic-shape files. The grid
// drags a shape of the file's type from them, not a picture.

#include <QWidget>

#include <memory>

namespace Ui {
class ShapeBrowserView;
}

namespace sw {

class CCPictCatalog;

class CShapeBrowserView : public QWidget
{
    Q_OBJECT

public:
    explicit CShapeBrowserView(QWidget* parent = nullptr);
    ~CShapeBrowserView() override;

    CCPictCatalog* catalog() const { return m_grid; }

private:
    std::unique_ptr<Ui::ShapeBrowserView> m_ui;
    CCPictCatalog* m_grid;
};

} // namespace sw
