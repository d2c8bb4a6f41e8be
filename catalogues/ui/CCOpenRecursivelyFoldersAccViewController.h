#pragma once
// The check box under the folder browser's folder panel: open the chosen
// folders with their subfolders. The browser keeps the state itself: it loads
// the view, sets the box, lends the view to the panel as its accessory and
// reads the box when the panel closes.

#include <QObject>

#include <memory>

class QCheckBox;
class QWidget;

namespace Ui {
class OpenRecursivelyFoldersAccView;
}

namespace sw {

class CCOpenRecursivelyFoldersAccViewController : public QObject
{
    Q_OBJECT
public:
    explicit CCOpenRecursivelyFoldersAccViewController(QObject* parent = nullptr);
    ~CCOpenRecursivelyFoldersAccViewController() override;

    // Loads the form once; the view.
    QWidget* loadView();
    // Null until loaded.
    QWidget* view() const { return m_view.get(); }
    QCheckBox* checkButtonControl() const;

    bool isRecursively() const;
    // Nothing until the view is loaded.
    void setRecursively(bool on);
    // The check box's action: the state is read when the panel closes.
    void checkButton() {}

private:
    std::unique_ptr<Ui::OpenRecursivelyFoldersAccView> m_ui;
    std::unique_ptr<QWidget> m_view;
};

} // namespace sw
