#pragma once
// A tab view showing its own centred row of tab buttons 18 points from the
// top, a shaded band under the row and the selected item's view below.
// Items are known by index and identifier. The row is either made here (one
// image tab cell per item added with a label) or given whole by the owner,
// whose buttons then select through it (the side panel's mode buttons).

#include <QStringList>
#include <QWidget>

class QButtonGroup;
class QStackedWidget;

class CCDTabViewWithCustomTabs : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kRowTop = 18;

    explicit CCDTabViewWithCustomTabs(QWidget* parent = nullptr);

    // Adds an item with its tab button in the row made here; the first added is selected.
    void addTabViewItem(const QString& identifier, const QString& label, QWidget* view);
    // Adds an item without a button (a given row, or an item no button shows).
    void addTabViewItem(const QString& identifier, QWidget* view);
    // Replaces the row made here with the owner's (taken as a child, its own size kept).
    void setCustomTabs(QWidget* row);

    // Out of range: nothing changes.
    virtual void selectTabViewItemAtIndex(int index);
    // False (nothing changes) for an unknown identifier.
    bool selectTabViewItemWithIdentifier(const QString& identifier);
    int indexOfSelectedTabViewItem() const;
    QString selectedIdentifier() const;
    QStringList identifiers() const { return m_identifiers; }
    int numberOfTabViewItems() const { return int(m_identifiers.size()); }
    QWidget* tabViewItemAtIndex(int index) const;
    QWidget* viewForIdentifier(const QString& identifier) const;

    // The row of tab buttons.
    QWidget* customTabs() const { return m_customTabs; }
    // Where the items' views go.
    QRect contentRect() const;

signals:
    void didSelectTabViewItem(const QString& identifier);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void placeRow();

    QWidget* m_customTabs = nullptr;
    QButtonGroup* m_buttons = nullptr;
    QStackedWidget* m_stack = nullptr;
    QStringList m_identifiers;
};
