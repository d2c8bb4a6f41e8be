#pragma once
// The small sheet that asks the document window for an internet picture
// search ("SearchInternetPanel"): Search ends it with 1, Cancel with 0, and the
// window then hands searchString() to the clip-art browser's search field.

#include <QDialog>

#include <functional>

#include <memory>

namespace Ui {
class SearchInternetPanel;
}

namespace sw {

class CCDSearchInternetPanelController : public QDialog
{
    Q_OBJECT

public:
    explicit CCDSearchInternetPanelController(QWidget* parent = nullptr);
    ~CCDSearchInternetPanelController() override;

    // Runs the sheet on the window through the DialogRunner; didEnd gets 1 for Search, 0 for Cancel.
    void beginSheet(QWidget* window, std::function<void(int code)> didEnd);

    Q_INVOKABLE void search(QObject* sender);
    Q_INVOKABLE void cancel(QObject* sender);
    QString searchString() const;

private:
    std::unique_ptr<Ui::SearchInternetPanel> m_ui;
};

} // namespace sw
