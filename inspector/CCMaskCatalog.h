#pragma once
// The matrix of shipped masks: thumbnails of every mask of the content
// library's mask folder, two columns. Filled once by setup(); the Image page
// reads the selected cell and asks selectCellByImage which cell a picture is.
// Its tag is 12. CCDMaskCatalog is the three-column variant.
#include <QList>
#include <QWidget>

#include <memory>

class CCMaskCell;
class QGridLayout;
namespace sw {
class Image;
}

class CCMaskCatalog : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kTag = 12;

    explicit CCMaskCatalog(QWidget* parent = nullptr);
    ~CCMaskCatalog() override;

    // Fills the matrix; only the first call does anything.
    void setup();
    bool isInited() const { return m_inited; }
    // Selects the cell showing that picture (its name, a "FULLSIZE_" prefix
    // ignored, equal to the cell's); none matching or null: every cell is
    // deselected and the answer is false.
    bool selectCellByImage(const std::shared_ptr<sw::Image>& image);
    CCMaskCell* selectedCell() const;
    const QList<CCMaskCell*>& cells() const { return m_cells; }
    void deselectAllCells();

    int tag() const { return kTag; }
    int numberOfRows() const;
    int numberOfColumns() const { return m_columns; }
    QSize cellSize() const { return m_cellSize; }
    int spacing() const { return m_spacing; }
    bool allowsEmptySelection() const { return m_allowsEmptySelection; }

    // The full-size mask of a cell's name, ready for masking (see MaskLibrary).
    static std::shared_ptr<sw::Image> fullSizeMask(const QString& name);

signals:
    // A cell was clicked: the page applies the selected mask.
    void action(CCMaskCatalog* sender);

protected:
    CCMaskCatalog(QWidget* parent, int columns, int spacing, int cellSide, bool allowsEmptySelection);

private:
    void cellActivated(CCMaskCell* cell);

    int m_columns;
    int m_spacing;
    QSize m_cellSize;
    bool m_allowsEmptySelection;
    bool m_inited = false;
    QGridLayout* m_grid = nullptr;
    QList<CCMaskCell*> m_cells;
};
