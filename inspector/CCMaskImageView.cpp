/*
 * Takes a dropped picture, shows it in a single cell and holds a second version of it prepared as
 * a mask. The cell owns the picture shown and m_maskImage the one made by MaskLibrary. A drop or a
 * click emits action, while selectCellByImage sets the same things without a signal, so a page can
 * update the well without being called back.
 */
#include "inspector/CCMaskImageView.h"

#include "inspector/CCMaskCell.h"
#include "inspector/MaskLibrary.h"
#include "platform/picture/Image.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QVBoxLayout>

CCMaskImageView::CCMaskImageView(QWidget* parent) : CCMaskImageView(parent, MaskDrop::Well::ImagePage) {}

CCMaskImageView::CCMaskImageView(QWidget* parent, MaskDrop::Well well)
    : QWidget(parent), m_well(well), m_cell(new CCMaskCell(this))
{
    setAcceptDrops(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_cell);
    setMinimumSize(48, 48);
    // A click on a well showing a picture chooses its mask again.
    connect(m_cell, &CCMaskCell::activated, this, [this] {
        // The cell does not switch itself on when clicked, so it is done here, before receivers
        // look at the state.
        m_cell->setState(true);
        emit action(this);
    });
}

CCMaskImageView::~CCMaskImageView() = default;

void CCMaskImageView::setMaskImage(const std::shared_ptr<sw::Image>& picture)
{
    m_maskImage = MaskLibrary::preparedMask(picture);
}

std::shared_ptr<sw::Image> CCMaskImageView::image() const
{
    return m_cell->image();
}

bool CCMaskImageView::state() const
{
    return m_cell->state();
}

void CCMaskImageView::setState(bool on)
{
    m_cell->setState(on);
}

bool CCMaskImageView::selectCellByImage(const std::shared_ptr<sw::Image>& picture)
{
    // Compares pointers: the picture already shown is not prepared again, so a mask name set by a
    // drop survives. Null leaves picture and mask in place and only turns the state off.
    if (picture && picture != m_cell->image()) {
        setMaskImage(picture);
        m_cell->setImage(picture);
    }
    m_cell->setState(picture != nullptr);
    return picture != nullptr;
}

bool CCMaskImageView::concludeDrop(const QMimeData& data)
{
    const MaskDrop drop = MaskDrop::read(data, m_well);
    if (drop.ignored || !drop.picture || !drop.picture->isValid()) {
        sw::tellFilesNotPlaced(drop.notPlaced, QStringLiteral("dropRefused"), window());
        return false;
    }
    // Prepared before anything is replaced, so that a failure leaves the former mask, picture and
    // state as they were.
    std::shared_ptr<sw::Image> mask = MaskLibrary::preparedMask(drop.picture);
    if (!mask)
        return false;
    // The mask dropped before lets its name go first: the same file may come again.
    m_maskImage.reset();
    if (!drop.maskName.isEmpty())
        mask->setName(drop.maskName);
    m_maskImage = std::move(mask);
    m_cell->setImage(drop.picture);
    m_cell->setState(true);
    emit action(this);
    return true;
}

void CCMaskImageView::dragEnterEvent(QDragEnterEvent* event)
{
    // Only asks whether the data can be read. The picture itself is read at the drop, which may
    // still refuse it.
    if (MaskDrop::canRead(*event->mimeData()))
        event->acceptProposedAction();
}

void CCMaskImageView::dropEvent(QDropEvent* event)
{
    if (concludeDrop(*event->mimeData()))
        event->acceptProposedAction();
}
