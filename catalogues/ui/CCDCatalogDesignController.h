#pragma once
// Owner of the side panel's design pane: makes the pane and answers its page
// buttons.

#include <QObject>
#include <QPointer>

namespace sw {

class CCDCatalogDesignView;

class CCDCatalogDesignController : public QObject
{
    Q_OBJECT

public:
    explicit CCDCatalogDesignController(QObject* parent = nullptr);
    ~CCDCatalogDesignController() override;

    // Makes the pane (once); null until then.
    CCDCatalogDesignView* loadView();
    CCDCatalogDesignView* view() const { return m_view; }

    // A page button was chosen: its tag names the page, which is shown and remembered.
    void changeDesignView(int tag);
    void selectDesignViewWithItemId(const QString& identifier);

private:
    QPointer<CCDCatalogDesignView> m_view;
};

} // namespace sw
