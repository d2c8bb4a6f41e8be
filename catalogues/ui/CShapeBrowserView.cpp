/*
 * Fills a grid with the pictures of the basic-shape folder, once, in the constructor. The folder's
 * entries become item maps, their hints are translated, and the grid takes the finished list.
 */
#include "catalogues/ui/CShapeBrowserView.h"

#include "catalogues/CCPictureFolder.h"
#include "foundation/CAEnvironment.h"
#include "platform/Strings.h"
#include "ui_ShapeBrowserView.h"
#include "views/CCPictCatalog.h"

#include <QFileInfo>
#include <QScrollArea>

namespace sw {

CShapeBrowserView::CShapeBrowserView(QWidget* parent)
    : QWidget(parent), m_ui(std::make_unique<Ui::ShapeBrowserView>()), m_grid(new CCPictCatalog)
{
    m_ui->setupUi(this);
    m_grid->installInScrollArea(m_ui->scrollView);
    m_grid->setAccessibleName(QStringLiteral("Smart Shapes Grid"));
    // A click puts the shape itself in: the selected shapes take its kind, or a new one is made.
    m_grid->setAction(QStringLiteral("replaceBasicShape:"));
    const QString folder = CAEnvironment::basicShapePath();
    // Without a basic-shape folder the page stays usable but empty: the grid is already installed,
    // it just gets no items.
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        return;
    QVariantList items =
        CCPictureFolder::pictureItems(folder, CCPictureFolder::recursiveEntries(folder, false));
    for (QVariant& item : items) {
        // toMap() gives a copy, so the translated hint reaches the list only through the
        // assignment back to item.
        QVariantMap map = item.toMap();
        map.insert(QStringLiteral("hint"), swTr(map.value(QStringLiteral("hint")).toString()));
        item = map;
    }
    m_grid->changeBySearch(items, folder);
}

CShapeBrowserView::~CShapeBrowserView() = default;

} // namespace sw
