#pragma once
// The side panel's row of five mode buttons (music, photos, video, data and
// files, clip art). Each sends its action along the responder chain; the
// document window answers by showing that pane.

#include <QWidget>

class QButtonGroup;

namespace sw {

class CCDCatalogRadioMode : public QWidget
{
    Q_OBJECT

public:
    explicit CCDCatalogRadioMode(QWidget* parent = nullptr);

    // "importMusic:", "importPhoto:", "importVideo:", "importData:", "designCollection:".
    static QString selectorOfColumn(int column);
    static int tagOfColumn(int column);
    // Shows the button of the tag chosen, without sending.
    void selectCellWithTag(int tag);
    // No button checked (a tab without a mode is shown).
    void deselectAllCells();
    // The checked button's tag; 0 when none is checked.
    int selectedTag() const;
    QButtonGroup* buttons() const { return m_buttons; }

private:
    QButtonGroup* m_buttons;
};

} // namespace sw
