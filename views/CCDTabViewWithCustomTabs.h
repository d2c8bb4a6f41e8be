#pragma once
// A tab view showing its own centred row of tab buttons 18 points from the
// top, a shaded band under the row and the selected item's view below.
// Items are known by identifier. Base of the side panel's catalogue tab view.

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

    // Adds an item with its tab button; the first added is selected.
    void addTabViewItem(const QString& identifier, const QString& label, QWidget* view);
    // False (nothing changes) for an unknown identifier.
    bool selectTabViewItemWithIdentifier(const QString& identifier);
    QString selectedIdentifier() const;
    QStringList identifiers() const { return m_identifiers; }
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
