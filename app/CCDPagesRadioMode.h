#pragma once
// The page strip: one 24-point icon per design element between a left and a
// right arrow, the current element marked. Clicks ask for an element through
// the responder chain ("changeDesignElement:", sender the strip, which answers
// selectedPage() and tag()); the strip only follows "Page Count Changed" and
// "Active Page Changed" of the object given to setDocument().

#include <QList>
#include <QWidget>

#include <memory>

class CCDPageItem;
class CCDPageToolbarCell;
class CCDocumentChanging;
class QToolButton;
namespace sw {
class Image;
}

class CCDPagesRadioMode : public QWidget
{
    Q_OBJECT
    // Read by name along the responder chain: the canvas sits below this layer.
    Q_PROPERTY(int selectedPage READ selectedPage)
    Q_PROPERTY(int tag READ tag)
public:
    static constexpr int kCell = 24;
    // The strip's view tag, read by the canvas with the sender.
    static constexpr int kViewTag = -1;

    explicit CCDPagesRadioMode(QWidget* parent = nullptr);
    ~CCDPagesRadioMode() override;

    // Follows the object's notifications (null: none). The object must outlive
    // the observation or be set to another first.
    void setDocument(CCDocumentChanging* object);

    // Rebuilds the page list from the object / marks its current element.
    void pageCountChanged(const CCDocumentChanging& object);
    void activePageChanged(const CCDocumentChanging& object);

    Q_INVOKABLE int selectedPage() const { return m_selectedPageIndex; }
    Q_INVOKABLE int tag() const { return kViewTag; }
    int firstPageOrigin() const { return m_firstPageOrigin; }
    int pageCount() const { return int(m_pageCells.size()); }

    void selectPrevPage();
    void selectNextPage();
    void clickToCell(int pageIndex);
    // Sends "changeDesignElement:" along the responder chain.
    void changePage();

    // The icon of a design-element type; null (and a log line) for an unknown type.
    static std::shared_ptr<sw::Image> imageByDocumentType(int type);
    static QString imageNameByDocumentType(int type);

    void updateMatrixWithWidth(double width);
    void updateActivePage();

    // ---- parts, for the window and tests
    QToolButton* prevScrollButton() const { return m_prevScrollButton; }
    QToolButton* nextScrollButton() const { return m_nextScrollButton; }
    QWidget* pageMatrix() const { return m_pageMatrix; }
    // The visible cells, left to right.
    const QList<CCDPageToolbarCell*>& cells() const { return m_cells; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void setColumns(int columns);

    QToolButton* m_prevScrollButton = nullptr;
    QToolButton* m_nextScrollButton = nullptr;
    QWidget* m_pageMatrix = nullptr;
    QList<CCDPageToolbarCell*> m_cells;
    std::vector<std::unique_ptr<CCDPageItem>> m_pageCells;
    bool m_hasPageList = false;
    int m_selectedPageIndex = 0;
    int m_firstPageOrigin = 0;
};
