// The window views and cells in the real windows: the document window's
// content view hosting the tool bar in the editing pane, the side panel as
// the custom tab view with the mode buttons as its tabs, the design pane's
// minimum size, the import sheets' import views, and the import sheets'
// outlines drawing each row's icon with the image-and-text cell.
#include "DocumentAppTesting.h"
#include "TestSupport.h"
#include "app/CCDContentView.h"
#include "app/CCDDocScrollView.h"
#include "app/CCDToolbar.h"
#include "app/DocumentSplitter.h"
#include "catalogues/ui/CCDCatalogDesignView.h"
#include "catalogues/ui/CCDCatalogRadioMode.h"
#include "catalogues/ui/CCatalogTabView.h"
#include "import/ui/CCDCDDBImportDialog.h"
#include "import/ui/CCDFinderImportDialog.h"
#include "import/ui/CCDPlatterlyImportDialog.h"
#include "import/ui/CCDiPhotoImportDialog.h"
#include "import/ui/CCDiTunesImportDialog.h"
#include "import/ui/CCDmp3FilesImportDialog.h"
#include "views/CCDImageAndTextCell.h"
#include "views/CCDImageTabCell.h"
#include "views/CCDImportDialogView.h"
#include "views/CCDMinSizeView.h"

#include <QAbstractItemView>
#include <QButtonGroup>
#include <QTableView>
#include <QTreeView>
#include <QTreeWidget>

using sw::ActionRouter;

class TestWindowViewsInPlace : public QObject
{
    Q_OBJECT
    apptest::WindowTestEnvironment m_env;

private slots:
    void init()
    {
        m_env.start({"FTClipartPanelWidth", "FTCollapseClipartPanel", "NSWindow Frame Document",
                     "FTCatalogDesignItemId"});
    }
    void cleanup() { m_env.stop(); }

    // The tool bar sits at the top of the editing pane, the page strip under it, the canvas below;
    // a resized window keeps them so.
    void contentViewHostsTheToolbar()
    {
        CCDMainWindowController* window = m_env.openWindow();
        QVERIFY(window);
        CCDContentView* content = window->contentView();
        QVERIFY(content);
        QCOMPARE(window->window()->centralWidget(), content);
        CCDToolbar* toolbar = window->toolbar();
        QWidget* pane = window->editingPane();
        QCOMPARE(toolbar->parentWidget(), pane);
        const auto check = [&] {
            const int th = toolbar->sizeHint().height();
            QCOMPARE(toolbar->geometry(), QRect(1, 0, pane->width(), th));
            const QWidget* strip = window->pagesArea()->parentWidget();
            QCOMPARE(strip->geometry(), QRect(0, th, pane->width(), CCDContentView::kStripHeight));
            const QWidget* canvasArea = window->docScrollView()->parentWidget();
            QCOMPARE(canvasArea->geometry(), QRect(0, th + CCDContentView::kStripHeight, pane->width(),
                                                   pane->height() - th - CCDContentView::kStripHeight));
            QVERIFY(window->docScrollView()->isVisible());
        };
        check();
        if (QTest::currentTestFailed())
            return;
        window->window()->resize(window->window()->width() + 120, window->window()->height() - 60);
        QTRY_COMPARE(toolbar->width(), pane->width());
        check();
    }

    // The mode buttons are the side panel's tabs: image tab cells whose click shows their page,
    // with the plate behind the chosen one.
    void sidePanelIsTheCustomTabView()
    {
        CCDMainWindowController* window = m_env.openWindow();
        QVERIFY(window);
        ActionRouter::setApplicationController(m_env.controller);
        sw::CCatalogTabView* panel = window->catalogTabView();
        QVERIFY(qobject_cast<CCDTabViewWithCustomTabs*>(panel));
        sw::CCDCatalogRadioMode* modes = window->catalogMatrix();
        QCOMPARE(panel->customTabs(), modes);
        QCOMPARE(modes->y(), CCDTabViewWithCustomTabs::kRowTop);
        const QList<QAbstractButton*> buttons = modes->buttons()->buttons();
        QCOMPARE(buttons.size(), 5);
        for (QAbstractButton* button : buttons)
            QVERIFY(qobject_cast<CCDImageTabCell*>(button));

        auto* photo = qobject_cast<CCDImageTabCell*>(modes->buttons()->button(1));
        const QImage before = photo->grab().toImage();
        QTest::mouseClick(photo, Qt::LeftButton);
        QCOMPARE(window->selectedCatalogTab(), QStringLiteral("photo"));
        QCOMPARE(panel->selectedIdentifier(), QStringLiteral("photo"));
        QCOMPARE(panel->indexOfSelectedTabViewItem(), int(sw::CCatalogTabView::PhotoPage));
        ActionRouter::updateWindows();
        QVERIFY(photo->isChecked());
        QVERIFY(photo->grab().toImage() != before);
        // The page lies under the row, in the tab view's content rectangle.
        QWidget* page = panel->tabViewItemAtIndex(sw::CCatalogTabView::PhotoPage);
        QVERIFY(page->isVisible());
        QCOMPARE(page->mapTo(panel, QPoint(0, 0)).y(), panel->contentRect().top());
        ActionRouter::setApplicationController(nullptr);
    }

    // The design pane never becomes smaller than 100 x 50, however narrow the side panel.
    void designPaneKeepsItsMinimum()
    {
        CCDMainWindowController* window = m_env.openWindow();
        QVERIFY(window);
        QVERIFY(ActionRouter::sendAction(QStringLiteral("designCollection:"), window, nullptr));
        sw::CCDCatalogDesignView* design = window->catalogTabView()->designView();
        QVERIFY(design);
        QVERIFY(dynamic_cast<CCDMinSizeView*>(design));
        QVERIFY(design->minimumSizeHint().width() >= CCDMinSizeView::kMinWidth);
        QVERIFY(design->minimumSizeHint().height() >= CCDMinSizeView::kMinHeight);
        window->setClipartPanelWidth(60);
        QTRY_VERIFY(window->sidePanel()->width() <= 60);
        QVERIFY(design->width() >= CCDMinSizeView::kMinWidth);
        QVERIFY(design->height() >= CCDMinSizeView::kMinHeight);
    }

    // Every import sheet keeps its content in an import view, the part the assistant borrows.
    void importSheetsHoldTheirContentInAnImportView()
    {
        CCDiTunesImportDialog library;
        CCDmp3FilesImportDialog folders;
        CCDCDDBImportDialog disc;
        CCDiPhotoImportDialog albums;
        CCDFinderImportDialog files;
        CCDPlatterlyImportDialog catalogue;
        for (const QDialog* sheet :
             std::initializer_list<const QDialog*>{&library, &folders, &disc, &albums, &files, &catalogue}) {
            auto* view =
                qobject_cast<CCDImportDialogView*>(sheet->findChild<QWidget*>(QStringLiteral("_importView")));
            QVERIFY2(view, qPrintable(sheet->objectName()));
        }
        QCOMPARE(library.getView(), library.findChild<QWidget*>(QStringLiteral("_importView")));
    }

    // The import sheets' outlines and file lists draw each row's icon with the image-and-text cell.
    void importOutlinesUseTheImageAndTextCell()
    {
        CCDFinderImportDialog folders;
        auto* folderTree = folders.getView()->findChild<QTreeView*>(QStringLiteral("_folderOutlineView"));
        QVERIFY(folderTree);
        QVERIFY(qobject_cast<CCDImageAndTextCell*>(folderTree->itemDelegateForColumn(0)));
        auto* files = folders.getView()->findChild<QTableView*>(QStringLiteral("_filesTableView"));
        QVERIFY(files);
        bool nameColumn = false;
        for (int column = 0; column < files->model()->columnCount(); ++column)
            nameColumn =
                nameColumn || qobject_cast<CCDImageAndTextCell*>(files->itemDelegateForColumn(column));
        QVERIFY(nameColumn);

        CCDiPhotoImportDialog albums;
        auto* albumTree = albums.getView()->findChild<QTreeWidget*>(QStringLiteral("_albumOutlineView"));
        QVERIFY(albumTree);
        QVERIFY(qobject_cast<CCDImageAndTextCell*>(albumTree->itemDelegateForColumn(0)));
        // A row's icon stands 3 points in from the row's left edge.
        auto* item = new QTreeWidgetItem(albumTree, {QStringLiteral("Holidays")});
        QPixmap red(16, 16);
        red.fill(Qt::red);
        item->setIcon(0, QIcon(red));
        albumTree->setIconSize(QSize(16, 16));
        QWidget* sheet = albumTree->window();
        sheet->resize(500, 400);
        sheet->show();
        QVERIFY(QTest::qWaitForWindowExposed(sheet));
        const QRect row = albumTree->visualItemRect(item);
        const QImage shot = albumTree->viewport()->grab().toImage();
        const QRect icon = CCDImageAndTextCell::imageFrameForCellFrame(row, QSize(16, 16));
        QCOMPARE(icon.left(), row.left() + CCDImageAndTextCell::kInset);
        QCOMPARE(QColor(shot.pixel(icon.center())), QColor(Qt::red));

        CCDiTunesImportDialog tracks;
        QVERIFY(qobject_cast<CCDImageAndTextCell*>(tracks.outlineView()->itemDelegateForColumn(0)));
    }
};

SW_TEST(TestWindowViewsInPlace)
#include "tst_windowviewsinplace.moc"
