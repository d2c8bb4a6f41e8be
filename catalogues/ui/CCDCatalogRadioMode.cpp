/*
 * Builds the row of mode buttons from one table and sends the chosen mode's selector through
 * ActionRouter. A button's id is its column in the table, while the outside world selects and
 * reads modes by tag, so the methods translate between the two. Checking a button from code only
 * changes what is shown; a click also sends the action.
 */
#include "catalogues/ui/CCDCatalogRadioMode.h"

#include "platform/Strings.h"
#include "platform/picture/Image.h"
#include "platform/picture/ImageRegistry.h"
#include "platform/ui/ActionRouter.h"
#include "views/CCDImageTabCell.h"

#include <QButtonGroup>
#include <QHBoxLayout>

namespace sw {

namespace {

struct Mode
{
    const char* image;
    int tag;
    const char* selector;
    const char* toolTip;
};

// The order is the order on screen and gives the columns. Column and tag differ for clip art,
// which is column 4 with tag -1.
constexpr Mode kModes[] = {
    {"import_audio", 0, "importMusic:", "Music"},    {"import_photo", 1, "importPhoto:", "Photos"},
    {"import_movie", 2, "importVideo:", "Video"},    {"import_data", 3, "importData:", "Data and Files"},
    {"clipart", -1, "designCollection:", "Clipart"},
};
constexpr int kSide = 32;

QIcon iconNamed(const char* name)
{
    const auto image = ImageRegistry::imageNamed(QString::fromLatin1(name));
    if (!image)
        return {};
    QIcon icon;
    // Drawn at 32 and 64 pixels; the ratio set below makes both count as 32 wide, so a
    // high-density screen gets the sharper one.
    for (int scale : {1, 2}) {
        QPixmap pixmap = QPixmap::fromImage(image->rasterized(QSize(kSide, kSide) * scale));
        pixmap.setDevicePixelRatio(scale);
        icon.addPixmap(pixmap);
    }
    return icon;
}

} // namespace

CCDCatalogRadioMode::CCDCatalogRadioMode(QWidget* parent) : QWidget(parent), m_buttons(new QButtonGroup(this))
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (int column = 0; column < int(std::size(kModes)); ++column) {
        const Mode& mode = kModes[column];
        // A tab of the side panel's row: the plate behind the chosen one.
        auto* button = new CCDImageTabCell(QString(), this);
        button->setObjectName(QString::fromLatin1(mode.selector));
        button->setAccessibleName(swTr(mode.toolTip));
        button->setFixedSize(kSide, kSide);
        button->setIconSize(QSize(kSide - 4, kSide - 4));
        button->setIcon(iconNamed(mode.image));
        button->setToolTip(swTr(mode.toolTip));
        // The column serves as id because QButtonGroup reserves -1, clip art's tag, for "no id".
        m_buttons->addButton(button, column);
        layout->addWidget(button);
        // The table entry is captured by value, so the lambda does not depend on the loop's
        // reference.
        connect(button, &QAbstractButton::clicked, this, [this, mode] {
            ActionRouter::sendAction(QString::fromLatin1(mode.selector), nullptr, this);
        });
    }
    m_buttons->setExclusive(true);
}

QString CCDCatalogRadioMode::selectorOfColumn(int column)
{
    return column >= 0 && column < int(std::size(kModes)) ? QString::fromLatin1(kModes[column].selector)
                                                          : QString();
}

int CCDCatalogRadioMode::tagOfColumn(int column)
{
    return column >= 0 && column < int(std::size(kModes)) ? kModes[column].tag : 0;
}

void CCDCatalogRadioMode::selectCellWithTag(int tag)
{
    for (int column = 0; column < int(std::size(kModes)); ++column) {
        // A tag that is not in the table leaves the checked button as it was.
        if (kModes[column].tag == tag)
            m_buttons->button(column)->setChecked(true);
    }
}

void CCDCatalogRadioMode::deselectAllCells()
{
    // An exclusive group keeps one button checked.
    m_buttons->setExclusive(false);
    for (QAbstractButton* button : m_buttons->buttons())
        button->setChecked(false);
    // Restored so that the next button checked again unchecks the others.
    m_buttons->setExclusive(true);
}

int CCDCatalogRadioMode::selectedTag() const
{
    const int column = m_buttons->checkedId();
    return column >= 0 ? tagOfColumn(column) : 0;
}

} // namespace sw
