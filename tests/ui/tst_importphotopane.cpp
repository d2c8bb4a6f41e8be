// The photo pane over a library written under the temporary HOME: the album
// popup and its stored choice, an album-sheet import without a chosen format,
// a folder import of a tree (relative names, titles, the title format, the
// format popup disabled, the refill sent by the pane), an album chosen
// during a folder import, a folder listed as the folder browser lists it, and
// the album grid: the library's pictures, whose drag a canvas takes as that
// library picture; and an EPS or PostScript file, clicked in a grid or dropped,
// which says why it is not placed.
#include "CatalogueTesting.h"
#include "DialogScript.h"
#include "MouseEvents.h"
#include "PhotoAlbumFixture.h"
#include "TestSupport.h"
#include "base/DocumentTypes.h"
#include "canvas/CCDDocView.h"
#include "catalogues/CiPhoto.h"
#include "catalogues/CiPhotoImportModel.h"
#include "catalogues/ui/CCGeneratorsBrowserView.h"
#include "catalogues/ui/CCustomFolderBrowserView.h"
#include "document/CCDDocument.h"
#include "foundation/CAEnvironment.h"
#include "foundation/CDDColor.h"
#include "foundation/CDDPicture.h"
#include "import/ImportSettings.h"
#include "import/PhotoPaneRules.h"
#include "import/ui/CCDDragTextImageView.h"
#include "import/ui/CCDImportPhotoController.h"
#include "import/ui/CCDImportPicturesAccViewController.h"
#include "import/ui/CCDiPhotoImportDialog.h"
#include "import/ui/CiPhotoCatalogForDialog.h"
#include "import/ui/ImportPictureArea.h"
#include "inspector/CCMaskImageView.h"
#include "kernel/components/CFTComponent.h"
#include "kernel/components/CFTPicture.h"
#include "kernel/document/CFTCDDocument.h"
#include "kernel/view/CFTCDView.h"
#include "platform/Defaults.h"
#include "platform/PasteboardTypes.h"
#include "platform/UndoManager.h"
#include "platform/picture/Image.h"
#include "platform/picture/ImageRegistry.h"
#include "platform/ui/ActionRouter.h"
#include "views/CCDImageView.h"
#include "views/CCScrollViewWithText.h"
#include "views/CiPhotoCatalog.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QMainWindow>
#include <QMimeData>
#include <QPainter>
#include <QPdfWriter>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QSplitter>
#include <QStyleOptionComboBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QUrl>
#include <QtEndian>

namespace {

class RefillRecorder : public QObject
{
    Q_OBJECT
public:
    Q_INVOKABLE void rearrangeDataHolders(QObject* sender) { senders.append(sender); }
    QList<QObject*> senders;
};

// A window holding the pane, with a controller that answers the refill.
struct PaneWindow
{
    QMainWindow window;
    RefillRecorder recorder;
    std::unique_ptr<CCDImportPhotoController> pane = std::make_unique<CCDImportPhotoController>();
    bool active = false;
    // Whether the library was read before the pane's window first showed.
    bool loadedAtOnce = pane->isLibraryLoaded();
    bool loaded = false;

    PaneWindow()
    {
        window.setCentralWidget(pane->view());
        sw::ActionRouter::setWindowController(&window, &recorder);
        window.show();
        window.activateWindow();
        // The refill goes to the key window's controller.
        active = QTest::qWaitForWindowActive(&window);
        loaded = QTest::qWaitFor([this] { return pane->isLibraryLoaded(); });
    }
    // The pane's folder import of that folder, chosen in its panel; whether the panel was answered.
    bool importFolder(const QString& folder)
    {
        DialogScript script;
        script.answerPanel("importPicturesAccessoryView", 1, {folder});
        pane->customFolderButton();
        return script.finished();
    }
    ~PaneWindow()
    {
        sw::ActionRouter::setWindowController(&window, nullptr);
        // The pane goes first; its view, taken out of the window, is then the pane's own.
        pane->view()->setParent(nullptr);
        pane.reset();
    }
};

QStringList titles(const QVariantList& records)
{
    QStringList out;
    for (const QVariant& record : records)
        out.append(record.toMap().value("Title").toString());
    return out;
}

QStringList names(const QVariantList& items, const QString& key)
{
    QStringList out;
    for (const QVariant& item : items)
        out.append(item.toMap().value(key).toString());
    return out;
}

// The hints of the grid's cells, in cell order.
QStringList cellHints(const sw::CCPictCatalog& grid)
{
    QStringList out;
    // The cells of pictures: those that fill out the last row have no reference.
    for (int i = 0; i < grid.model().cellCount(); ++i)
        if (!grid.model().cellAt(i).imageRef.isEmpty())
            out.append(grid.model().cellAt(i).imageHint);
    return out;
}

// The album popup's item showing the album of that name (tree items are indented).
int albumItem(const QComboBox& popup, const QString& album)
{
    for (int i = 0; i < popup.count(); ++i)
        if (popup.itemText(i).trimmed() == album)
            return i;
    return -1;
}

// The name of a picture component's image.
QString imageName(CFTComponent* c)
{
    const auto image = c->GetObjectData().value<std::shared_ptr<sw::Image>>();
    return image ? image->name() : QString();
}

// A canvas over a DVD cover of 120 x 100 points, not shown.
struct CanvasOfOneElement
{
    CFTCDDocument* element = nullptr;
    std::unique_ptr<CCDDocument> document;
    CCDDocView canvas;

    CanvasOfOneElement()
    {
        auto made = std::make_unique<CFTCDDocument>();
        element = made.get();
        element->setDocumentType(documentType(kDocumentDVDCover));
        element->setSize(120, 100);
        element->setPaperColor(CDDColor(QColor(Qt::white)));
        document = CCDDocument::withElement(std::move(made));
        canvas.resize(300, 300);
        canvas.setDocument(document.get());
    }
};

// a.png, sub/b.jpg, sub/deeper/c.png and a text file; empty when not written.
QString pictureTree()
{
    const QString root = sw::test::homePath() + "/Pictures/Tree";
    QFile notes(root + "/notes.txt");
    const bool written =
        sw::test::writePicture(root + "/a.png") && sw::test::writePicture(root + "/sub/b.jpg") &&
        sw::test::writePicture(root + "/sub/deeper/c.png") && notes.open(QIODevice::WriteOnly);
    return written ? root : QString();
}

// a.eps, b.PS, c.hpi, d.png, e.JPG, f.txt and g.pdf, each a file of its kind, and a folder h.png; empty
// when not written.
QString mixedFolder()
{
    const QString root = sw::test::homePath() + "/Pictures/Mixed";
    const QByteArray png = sw::test::pngBytes({8, 8}, Qt::red);
    // A clip-art file: its signature, then where its picture lies (no mask).
    QByteArray clipArt("\x89HPI\r\n\x1a\n", 8);
    for (const quint32 value : {quint32(0), quint32(28), quint32(png.size()), quint32(0), quint32(0)}) {
        const quint32 stored = qToLittleEndian(value);
        clipArt.append(reinterpret_cast<const char*>(&stored), 4);
    }
    clipArt.append(png);
    const QByteArray postScript("%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 10 10\n"
                                "newpath 0 0 moveto 10 10 lineto stroke\nshowpage\n");
    for (const auto& [name, bytes] : {std::pair{"a.eps", postScript}, std::pair{"b.PS", postScript},
                                      std::pair{"c.hpi", clipArt}, std::pair{"f.txt", QByteArray("notes")}}) {
        if (!sw::test::writeTestFile(root + "/" + name, bytes))
            return QString();
    }
    QPdfWriter pdf(root + "/g.pdf");
    QPainter painter(&pdf);
    painter.fillRect(QRect(0, 0, 2000, 2000), Qt::blue);
    painter.end();
    // A folder named as a picture.
    return sw::test::writePicture(root + "/d.png") && sw::test::writePicture(root + "/e.JPG") &&
                   QDir().mkpath(root + "/h.png")
               ? root
               : QString();
}

// One folder shown by the pane's folder grid and by the folder browser, their
// windows handing their actions to a canvas. The folder is the remembered one
// before the browser is made, which takes it then.
struct FolderInBothGrids
{
    struct Remembered
    {
        explicit Remembered(const QString& folder)
        {
            sw::Defaults::standard().setString(folder, "RecentImagesCustomFolder");
        }
        ~Remembered() { sw::Defaults::standard().removeObjectForKey("RecentImagesCustomFolder"); }
    };

    QString folder;
    // Made first: the windows hand their actions to it until they go.
    CanvasOfOneElement c;
    PaneWindow w;
    Remembered remembered{folder};
    sw::CCustomFolderBrowserView browser;

    explicit FolderInBothGrids(const QString& shown) : folder(shown)
    {
        browser.resize(400, 500);
        browser.QWidget::show();
        sw::ActionRouter::setWindowController(&w.window, &c.canvas);
        sw::ActionRouter::setWindowController(&browser, &c.canvas);
    }
    ~FolderInBothGrids() { sw::ActionRouter::setWindowController(&browser, nullptr); }

    // The folder shown by the browser, or imported by the pane; its grid, null when the pane's panel was
    // not answered.
    sw::CCPictCatalog* show(bool inBrowser)
    {
        if (inBrowser) {
            browser.loadPictures();
            return browser.catalog();
        }
        return w.importFolder(folder) ? w.pane->customFolderCatalog()->grid() : nullptr;
    }
};

} // namespace

class TestImportPhotoPane : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(sw::test::writePhotoAlbumFixture());
        sw::CiPhoto::deleteSharedInstance();
    }
    void cleanupTestCase() { sw::CiPhoto::deleteSharedInstance(); }
    void init() { sw::Defaults::standard().removeObjectForKey(sw::PhotoPaneRules::RecentCategoryKey); }

    void popupAndButtonShowWholeAtTheSidePanelWidth()
    {
        PaneWindow w;
        w.window.resize(220, 500);
        QTest::qWait(0);
        QComboBox* popup = w.pane->categoryPopup();
        auto* button = w.pane->view()->findChild<QPushButton*>(QStringLiteral("_iPhotoButton"));
        QVERIFY(button);
        QCOMPARE(popup->currentText(), QString("Import Result"));
        QStyleOptionComboBox option;
        option.initFrom(popup);
        option.editable = false;
        const QRect field =
            popup->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, popup);

        QVERIFY(field.width() >= popup->fontMetrics().horizontalAdvance(popup->currentText()));
        QVERIFY(button->width() >= button->fontMetrics().horizontalAdvance(button->text()));
        // Apart, both inside the pane.
        const QRect popupInPane(popup->mapTo(w.pane->view(), QPoint()), popup->size());
        const QRect buttonInPane(button->mapTo(w.pane->view(), QPoint()), button->size());
        QVERIFY(!popupInPane.intersects(buttonInPane));
        QVERIFY(w.pane->view()->rect().contains(buttonInPane));
        QVERIFY(w.pane->view()->rect().contains(popupInPane));
    }

    // Both source tabs show their whole titles, and the field list all its fields.
    void tabsAndFieldsShowWholeAtTheSidePanelWidth()
    {
        PaneWindow w;
        w.window.resize(220, 500);
        QTest::qWait(0);
        auto* tabs = w.pane->view()->findChild<QTabWidget*>(QStringLiteral("_tabView"));
        QVERIFY(tabs);
        const QTabBar* bar = tabs->tabBar();
        for (int i = 0; i < bar->count(); ++i) {
            QVERIFY2(bar->tabRect(i).right() < bar->width(), qPrintable(bar->tabText(i)));
            QVERIFY2(bar->tabRect(i).width() >= bar->fontMetrics().horizontalAdvance(bar->tabText(i)),
                     qPrintable(bar->tabText(i)));
        }
        QTableView* fields = w.pane->view()->findChild<QTableView*>(QStringLiteral("_fieldTable"));
        QVERIFY(fields && fields->model()->rowCount() > 2);
        const int last = fields->model()->rowCount() - 1;
        QVERIFY(fields->viewport()->rect().contains(fields->visualRect(fields->model()->index(last, 1))));
    }

    // At the side panel's size the album grid shows rows of pictures: the sources take three
    // quarters of the height, the preview of the titles the rest.
    void albumGridTakesTheHeight()
    {
        PaneWindow w;
        w.window.resize(220, 640);
        QTest::qWait(0);
        auto* split = w.pane->view()->findChild<QSplitter*>(QStringLiteral("_splitView"));
        auto* grid = w.pane->view()->findChild<CCScrollViewWithText*>(QStringLiteral("_scrollViewiPhoto"));
        QVERIFY(split && grid);
        const QList<int> sizes = split->sizes();
        QCOMPARE(sizes.size(), 2);
        QVERIFY2(sizes[0] >= 3 * sizes[1] - split->handleWidth(),
                 qPrintable(QStringLiteral("%1 over %2").arg(sizes[0]).arg(sizes[1])));
        QVERIFY2(grid->height() > w.pane->importObjectView()->height() / 2,
                 qPrintable(QString::number(grid->height())));
    }

    void albumPopup_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<QString>("selected");
        QTest::addColumn<int>("pictures");
        QTest::newRow("nothing stored") << QVariant() << "Import Result" << 0;
        QTest::newRow("the first album") << QVariant(1) << "Library" << 500;
        QTest::newRow("beyond the albums: the last") << QVariant(40) << "Big" << 300;
        QTest::newRow("below -1 counts as -1") << QVariant(-7) << "Import Result" << 0;
    }
    void albumPopup()
    {
        QFETCH(QVariant, stored);
        QFETCH(QString, selected);
        QFETCH(int, pictures);
        if (stored.isValid())
            sw::Defaults::standard().setInteger(stored.toInt(), sw::PhotoPaneRules::RecentCategoryKey);
        {
            // The library is read off the main thread; until it is, the popup
            // waits and the remembered album is kept.
            auto pane = std::make_unique<CCDImportPhotoController>();
            QVERIFY(!pane->isLibraryLoaded());
            QVERIFY(!pane->categoryPopup()->isEnabled());
            QCOMPARE(sw::Defaults::standard().objectForKey(sw::PhotoPaneRules::RecentCategoryKey), stored);
            // Its view, never placed, goes with it.
            QPointer<QWidget> view = pane->view();
            pane.reset();
            QVERIFY(view.isNull());
        }
        PaneWindow w;
        QVERIFY(!w.loadedAtOnce);
        QVERIFY(w.loaded);
        QComboBox* popup = w.pane->categoryPopup();
        QVERIFY(popup->isEnabled());
        QCOMPARE(popup->itemText(0), QString("-"));
        QCOMPARE(popup->itemText(3).trimmed(), QString("Beach"));
        QCOMPARE(popup->itemText(popup->count() - 1), QString("Import Result"));
        QCOMPARE(popup->currentText().trimmed(), selected);
        QCOMPARE(w.pane->iPhotoCatalog()->imagesCount(), pictures);
        QCOMPARE(w.pane->scrollViewiPhoto()->drawsEmptyString(), pictures == 0);
        QCOMPARE(w.pane->tabView()->currentIndex(), 0);
        QVERIFY(!w.pane->formatsPopUp()->isEnabled());
    }

    void albumImportWithoutFormatIsAllAlbums()
    {
        PaneWindow w;
        QVERIFY(w.active);
        {
            // The first showing starts the read; the sheet is closed at once.
            DialogScript script;
            script.answer("iPhotoImportDialog", 0);
            w.pane->iPhotoButton();
            QVERIFY(script.finished());
        }
        CCDiPhotoImportDialog* sheet = w.pane->iPhotoDialog();
        QVERIFY(sheet);
        QTRY_VERIFY(sheet->isImported());
        QTRY_COMPARE(sheet->catalog()->numberOfImages(), 500);
        QVERIFY(!w.pane->model().hasImportedData());

        sheet->catalog()->setFocus();
        QTest::mouseClick(sheet->catalog(), Qt::LeftButton, {}, QPoint(75 + 150, 80));
        QTest::mouseClick(sheet->catalog(), Qt::LeftButton, Qt::ShiftModifier, QPoint(75, 168 + 80));
        QCOMPARE(sheet->model().selectedCells(), QList<int>({1, 2, 3}));
        sheet->setAutomaticallyRearrangeDataHolders(true);
        DialogScript script;
        script.answer("iPhotoImportDialog", 1);
        w.pane->iPhotoButton();

        QCOMPARE(w.pane->dataFormatString(), QString("#GP#PA"));
        QCOMPARE(w.pane->delimiter(), QString("\n"));
        QCOMPARE(w.pane->formatsPopUp()->currentText(), QString("All Albums"));
        QVERIFY(w.pane->formatsPopUp()->isEnabled());
        QCOMPARE(titles(w.pane->getData()), QStringList({"Picture 1", "Picture 2", "Picture 3"}));
        QCOMPARE(w.pane->photoModel().selectedImageKeys(), QStringList({"1", "2", "3"}));
        QCOMPARE(w.pane->categoryPopup()->currentText(), QString("Import Result"));
        QCOMPARE(cellHints(*w.pane->iPhotoCatalog()), QStringList({"Picture 1", "Picture 2", "Picture 3"}));
        QCOMPARE(w.pane->tabView()->currentIndex(), 0);
        QVERIFY(w.pane->importObjectView()->textStorage().string().contains("Library"));
        QCOMPARE(w.recorder.senders, QList<QObject*>({sheet}));
    }

    void folderImport_data()
    {
        QTest::addColumn<bool>("refillAtOnce");
        QTest::newRow("refill at once") << true;
        QTest::newRow("no refill") << false;
    }
    void folderImport()
    {
        QFETCH(bool, refillAtOnce);
        ImportSettings::setAutomaticallyRearrangeDataHolders(refillAtOnce);
        const QString folder = pictureTree();
        QVERIFY(!folder.isEmpty());
        PaneWindow w;
        QVERIFY(w.active);
        DialogScript script;
        script.answerPanel("importPicturesAccessoryView", 1, {folder});
        w.pane->customFolderButton();
        QVERIFY(script.finished());
        QVERIFY(script.panels().first().choosesFolders);
        // The panel carries the refill check box.
        QVERIFY(w.pane->importPicturesAccView());
        QCOMPARE(script.panels().first().accessoryView, w.pane->importPicturesAccView()->openView());
        QCOMPARE(w.pane->importPicturesAccView()->automaticallyReplaceCheck()->isChecked(), refillAtOnce);

        QCOMPARE(sw::Defaults::standard().stringForKey(sw::PhotoPaneRules::RecentFolderKey), folder);
        QCOMPARE(titles(w.pane->getData()), QStringList({"a", "b", "c"}));
        ImportPictureArea* area = w.pane->customFolderCatalog();
        QCOMPARE(names(area->artworkRecords(), "name"),
                 QStringList({"a.png", "sub/b.jpg", "sub/deeper/c.png"}));
        // The folder tab shows the pictures themselves, not its "No Images".
        QCOMPARE(area->grid()->imagesCount(), 3);
        QVERIFY(!area->isShowingEmptyState());
        QCOMPARE(names(w.pane->getArtWorks(), "Image Path"),
                 QStringList({folder + "/a.png", folder + "/sub/b.jpg", folder + "/sub/deeper/c.png"}));
        QCOMPARE(w.pane->dataFormatString(), QString("#PN"));
        QCOMPARE(w.pane->formatsPopUp()->currentText(), QString("Title"));
        QVERIFY(!w.pane->formatsPopUp()->isEnabled());
        QCOMPARE(w.pane->tabView()->currentIndex(), 1);
        QCOMPARE(w.pane->categoryPopup()->currentText(), QString("Import Result"));
        QCOMPARE(w.pane->importObjectView()->textStorage().string(), QString("a\nb\nc"));
        QCOMPARE(w.recorder.senders, refillAtOnce ? QList<QObject*>({w.pane.get()}) : QList<QObject*>());
    }

    // One folder listed alike by the pane and the folder browser: PostScript and clip art by their names,
    // the kinds the picture readers read, in any case. A file nothing here draws keeps its cell and title,
    // its cell showing the grid's placeholder (the plate and caption, no picture).
    void listsAFolderAsTheFolderBrowserDoes_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("listed");
        QTest::addColumn<bool>("drawn");
        QTest::newRow("EPS") << "a.eps" << true << false;
        QTest::newRow("PostScript, upper case") << "b.PS" << true << false;
        QTest::newRow("clip art") << "c.hpi" << true << true;
        QTest::newRow("PNG") << "d.png" << true << true;
        QTest::newRow("JPEG, upper case") << "e.JPG" << true << true;
        QTest::newRow("text") << "f.txt" << false << false;
        QTest::newRow("PDF") << "g.pdf" << true << true;
        QTest::newRow("a folder named as a picture") << "h.png" << true << false;
    }
    void listsAFolderAsTheFolderBrowserDoes()
    {
        QFETCH(QString, file);
        QFETCH(bool, listed);
        QFETCH(bool, drawn);
        ImportSettings::setAutomaticallyRearrangeDataHolders(false);
        const QString folder = mixedFolder();
        QVERIFY(!folder.isEmpty());
        PaneWindow w;
        QVERIFY(w.active);
        QVERIFY(w.importFolder(folder));
        const QString title = QFileInfo(file).completeBaseName();
        QCOMPARE(titles(w.pane->getData()).contains(title), listed);

        sw::CCustomFolderBrowserView browser;
        browser.loadPictures();
        QStringList browsed = cellHints(*browser.catalog());
        QCOMPARE(browsed.contains(title), listed);
        // The same pictures (the pane orders them by name, the browser as the folder lists them).
        QStringList imported = cellHints(*w.pane->customFolderCatalog()->grid());
        browsed.sort();
        imported.sort();
        QCOMPARE(browsed, imported);
        if (!listed)
            return;
        const sw::CCPictGridModel& model = w.pane->customFolderCatalog()->grid()->model();
        const int index = int(cellHints(*w.pane->customFolderCatalog()->grid()).indexOf(title));
        QTRY_VERIFY_WITH_TIMEOUT(model.cellAt(index).loaded || model.cellAt(index).failed, 10000);
        QCOMPARE(model.cellAt(index).loaded, drawn);
    }

    void thePanelsBoxTurnsTheRefillOn_data()
    {
        QTest::addColumn<bool>("stored");
        QTest::newRow("turned on in the panel") << false;
        QTest::newRow("turned off in the panel") << true;
    }
    void thePanelsBoxTurnsTheRefillOn()
    {
        QFETCH(bool, stored);
        ImportSettings::setAutomaticallyRearrangeDataHolders(stored);
        const QString folder = pictureTree();
        QVERIFY(!folder.isEmpty());
        PaneWindow w;
        QVERIFY(w.active);
        DialogScript script;
        script.drivePanel("importPicturesAccessoryView",
                          [&](QWidget* accessory) {
                              auto* box = accessory->findChild<QCheckBox*>();
                              QCOMPARE(box->isChecked(), stored);
                              box->click();
                          },
                          sw::DialogRunner::OKButton, {folder});
        w.pane->customFolderButton();
        QVERIFY(script.finished());
        QCOMPARE(ImportSettings::automaticallyRearrangeDataHolders(), !stored);
        QCOMPARE(w.recorder.senders, stored ? QList<QObject*>() : QList<QObject*>({w.pane.get()}));
    }

    void folderCancelledChangesNothing()
    {
        PaneWindow w;
        DialogScript script;
        script.answerPanel("importPicturesAccessoryView", 0);
        w.pane->customFolderButton();
        QVERIFY(!w.pane->model().hasImportedData());
        QCOMPARE(w.pane->customFolderCatalog()->count(), 0);
    }

    void albumChosenDuringFolderImport()
    {
        ImportSettings::setAutomaticallyRearrangeDataHolders(false);
        const QString folder = pictureTree();
        QVERIFY(!folder.isEmpty());
        PaneWindow w;
        QVERIFY(w.importFolder(folder));
        QComboBox* popup = w.pane->categoryPopup();
        popup->setCurrentIndex(1);
        emit popup->activated(1);
        QCOMPARE(w.pane->tabView()->currentIndex(), 0);
        QCOMPARE(w.pane->iPhotoCatalog()->imagesCount(), 500);
        QVERIFY(!w.pane->formatsPopUp()->isEnabled());
        QVERIFY(w.pane->photoModel().isCustomFolderLoaded());
        QCOMPARE(titles(w.pane->getData()), QStringList({"a", "b", "c"}));
        QCOMPARE(sw::Defaults::standard().integerForKey(sw::PhotoPaneRules::RecentCategoryKey), 1);
    }

    // A click on a picture of either tab, with a picture selected on the
    // canvas, puts the clicked picture into it; with nothing selected the
    // picture goes in as a new one.
    void aClickPutsThePictureOnTheCanvas_data()
    {
        QTest::addColumn<bool>("album");
        QTest::addColumn<bool>("selected");
        QTest::newRow("folder picture into the selected picture") << false << true;
        QTest::newRow("folder picture in as a new one") << false << false;
        QTest::newRow("library picture into the selected picture") << true << true;
        QTest::newRow("library picture in as a new one") << true << false;
    }
    void aClickPutsThePictureOnTheCanvas()
    {
        QFETCH(bool, album);
        QFETCH(bool, selected);
        const QString folder = pictureTree();
        QVERIFY(!folder.isEmpty());
        // Made first: the pane's window hands its actions to the canvas until the window goes.
        CanvasOfOneElement c;
        PaneWindow w;
        QVERIFY(w.loaded);
        w.window.resize(600, 700);
        // The document window's controller hands the grids' actions to its canvas.
        sw::ActionRouter::setWindowController(&w.window, &c.canvas);
        CFTPicture* held = nullptr;
        if (selected) {
            QImage pixels(40, 20, QImage::Format_RGB32);
            pixels.fill(Qt::blue);
            held = new CFTPicture(CDDPicture(sw::Image::fromBitmap(pixels)));
            held->SetOrigin(10, 10);
            held->SetSize(40, 20);
            c.element->AddObject(held, 0, false);
            c.canvas.ftView()->select(held);
        }

        sw::CCPictCatalog* grid = nullptr;
        int cell = 0;
        QString path;
        if (album) {
            QComboBox* popup = w.pane->categoryPopup();
            const int item = albumItem(*popup, "Beach");
            QVERIFY(item > 0);
            popup->setCurrentIndex(item);
            emit popup->activated(item);
            grid = w.pane->iPhotoCatalog();
            path = sw::CiPhoto::sharedInstance().imagePathForKey("0");
        } else {
            DialogScript script;
            script.answerPanel("importPicturesAccessoryView", 1, {folder});
            w.pane->customFolderButton();
            QVERIFY(script.finished());
            grid = w.pane->customFolderCatalog()->grid();
            cell = int(cellHints(*grid).indexOf("a"));
            path = folder + "/a.png";
        }
        QVERIFY(cell >= 0);
        QVERIFY(grid->isVisible());
        QTest::mouseClick(grid, Qt::LeftButton, {}, grid->cellFrame(cell).center().toPoint());

        const auto& list = c.element->GetComponents(0, false);
        QCOMPARE(list.size(), size_t(1));
        if (selected)
            QCOMPARE(list.front(), held);
        QCOMPARE(imageName(list.front()), QStringLiteral("PREFIX_FILE") + path);
    }

    // One folder shown by the pane's folder grid and by the folder browser: a click
    // on a picture in the grid that showed it second places it as a click in the
    // first does.
    void aPictureShownByBothGridsIsPlacedFromEither_data()
    {
        QTest::addColumn<bool>("browserFirst");
        QTest::newRow("the pane's grid first, clicked in the folder browser") << false;
        QTest::newRow("the folder browser first, clicked in the pane's grid") << true;
    }
    void aPictureShownByBothGridsIsPlacedFromEither()
    {
        QFETCH(bool, browserFirst);
        ImportSettings::setAutomaticallyRearrangeDataHolders(false);
        const QString folder = pictureTree();
        QVERIFY(!folder.isEmpty());
        FolderInBothGrids both(folder);
        QVERIFY(both.w.active);
        // Each grid shows a.png, the first to decode it registering it.
        sw::CCPictCatalog* second = nullptr;
        for (const bool inBrowser : {browserFirst, !browserFirst}) {
            second = both.show(inBrowser);
            QVERIFY(second);
            const int cell = int(cellHints(*second).indexOf("a"));
            QVERIFY(cell >= 0);
            QTRY_VERIFY_WITH_TIMEOUT(second->model().cellAt(cell).loaded, 10000);
        }
        QTest::mouseClick(second, Qt::LeftButton, {},
                          second->cellFrame(int(cellHints(*second).indexOf("a"))).center().toPoint());

        const auto& list = both.c.element->GetComponents(0, false);
        QCOMPARE(list.size(), size_t(1));
        QCOMPARE(imageName(list.front()), QStringLiteral("PREFIX_FILE") + folder + "/a.png");
    }

    // A click on a picture whose file has gone since it was listed (moved away
    // after the library or the folder was read) says which file is missing,
    // and puts nothing on the canvas.
    void aClickOnAPictureWhoseFileIsGoneSaysWhich_data()
    {
        QTest::addColumn<bool>("album");
        QTest::newRow("library picture") << true;
        QTest::newRow("folder picture") << false;
    }
    void aClickOnAPictureWhoseFileIsGoneSaysWhich()
    {
        QFETCH(bool, album);
        const QString folder = pictureTree();
        QVERIFY(!folder.isEmpty());
        CanvasOfOneElement c;
        PaneWindow w;
        QVERIFY(w.loaded);
        w.window.resize(600, 700);
        sw::ActionRouter::setWindowController(&w.window, &c.canvas);

        sw::CCPictCatalog* grid = nullptr;
        int cell = 0;
        QString path;
        DialogScript script;
        if (album) {
            QComboBox* popup = w.pane->categoryPopup();
            const int item = albumItem(*popup, "Beach");
            QVERIFY(item > 0);
            popup->setCurrentIndex(item);
            emit popup->activated(item);
            grid = w.pane->iPhotoCatalog();
            path = sw::CiPhoto::sharedInstance().imagePathForKey("0");
        } else {
            script.answerPanel("importPicturesAccessoryView", 1, {folder});
            w.pane->customFolderButton();
            grid = w.pane->customFolderCatalog()->grid();
            cell = int(cellHints(*grid).indexOf("a"));
            path = folder + "/a.png";
        }
        QVERIFY(cell >= 0);
        const QString away = path + ".away";
        QVERIFY(QFile::rename(path, away));
        const auto restore = qScopeGuard([&] { QFile::rename(away, path); });
        script.answer("MissingPictureFile", sw::DialogRunner::AlertFirstButtonReturn);
        QTest::mouseClick(grid, Qt::LeftButton, {}, grid->cellFrame(cell).center().toPoint());

        QVERIFY(script.finished());
        QCOMPARE(script.alerts().size(), 1);
        QVERIFY2(script.alerts().front().messageText.contains(QFileInfo(path).fileName()),
                 qPrintable(script.alerts().front().messageText));
        QVERIFY2(script.alerts().front().informativeText.contains(path),
                 qPrintable(script.alerts().front().informativeText));
        QVERIFY(c.element->GetComponents(0, false).empty());
    }

    // An EPS or PostScript file, a cell of any grid that lists a folder's pictures (the pane's folder
    // grid, the folder browser, the generated images) clicked or dragged onto the canvas, or files a file
    // manager drops there or on a well that takes files: the user is told in one sentence which files, by
    // their names, were not placed and why, in the number they are, and the document stays as it was (its
    // undo too). Chosen in Insert Image's panel, the file is named with why too.
    void aPostScriptFileSaysWhyItIsNotPlaced_data()
    {
        QTest::addColumn<QString>("grid");
        QTest::addColumn<QString>("how");
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QString>("said");
        const QString why =
            "EPS and PostScript files are not run, as no PostScript interpreter runs on untrusted input.";
        for (const char* grid : {"photo pane", "folder browser", "generated images"})
            for (const char* file : {"a.eps", "b.PS"})
                for (const char* how : {"clicked", "dragged"})
                    QTest::addRow("%s, %s %s", grid, file, how)
                        << grid << how << QStringList{file}
                        << QStringLiteral("The file “%1” was not placed: %2").arg(file, why);
        QTest::newRow("one file dropped")
            << ""
            << "dropped" << QStringList{"b.PS"} << "The file “b.PS” was not placed: " + why;
        QTest::newRow("two files dropped") << ""
                                           << "dropped" << QStringList{"a.eps", "b.PS"}
                                           << "The files “a.eps” and “b.PS” were not placed: " + why;
        QTest::newRow("two files dropped, each with its why")
            << ""
            << "dropped" << QStringList{"a.eps", "f.txt"}
            << "These 2 files were not placed:\na.eps (" + why.chopped(1) +
                   ")\nf.txt (unsupported picture format)";
        QTest::newRow("one file dropped on the Image page's mask well")
            << ""
            << "dropped on the mask well" << QStringList{"a.eps"}
            << "The file “a.eps” was not placed: " + why;
        QTest::newRow("two files dropped on the Graphic page's picture well")
            << ""
            << "dropped on the picture well" << QStringList{"a.eps", "b.PS"}
            << "The files “a.eps” and “b.PS” were not placed: " + why;
        QTest::newRow("one file chosen in Insert Image's panel")
            << ""
            << "inserted" << QStringList{"b.PS"} << "The picture \"b.PS\" was not inserted.\n" + why;
    }
    void aPostScriptFileSaysWhyItIsNotPlaced()
    {
        QFETCH(QString, grid);
        QFETCH(QString, how);
        QFETCH(QStringList, files);
        QFETCH(QString, said);
        ImportSettings::setAutomaticallyRearrangeDataHolders(false);
        const QString folder = mixedFolder();
        QVERIFY(!folder.isEmpty());
        CAEnvironment::Roots roots = CAEnvironment::roots();
        roots.generators = folder;
        CAEnvironment::setRoots(roots);
        const auto restore = qScopeGuard([] { CAEnvironment::resetRoots(); });
        FolderInBothGrids both(folder);
        QVERIFY(both.w.active);
        CanvasOfOneElement& c = both.c;
        sw::CCGeneratorsBrowserView generated;
        sw::CCPictCatalog* catalog = nullptr;
        if (grid == "generated images") {
            generated.resize(400, 500);
            generated.show();
            generated.loadPictures(true, false);
            catalog = generated.catalog();
        } else if (!grid.isEmpty()) {
            catalog = both.show(grid == "folder browser");
        }
        QVERIFY(grid.isEmpty() || catalog);

        DialogScript script;
        if (how == "inserted")
            script.answerPanel("InsertPicture", sw::DialogRunner::OKButton, {folder + "/" + files.front()});
        script.answer(how == "clicked"    ? "PictureNotPlaced"
                      : how == "inserted" ? "PictureNotReadable"
                                          : "dropRefused",
                      sw::DialogRunner::AlertFirstButtonReturn);
        std::unique_ptr<QMimeData> data;
        if (catalog) {
            const int cell = int(cellHints(*catalog).indexOf(QFileInfo(files.front()).completeBaseName()));
            QVERIFY(cell >= 0);
            QTRY_VERIFY_WITH_TIMEOUT(catalog->model().cellAt(cell).failed, 10000);
            const QPointF at = catalog->cellFrame(cell).center();
            if (how == "dragged") {
                QList<sw::CCPictCatalog::Drag> drags;
                catalog->setDragStarter(
                    [&drags](sw::CCPictCatalog*, sw::CCPictCatalog::Drag drag) { drags.append(drag); });
                sw::test::sendMouse(catalog, QEvent::MouseButtonPress, at);
                sw::test::sendMouse(catalog, QEvent::MouseMove,
                                    at + QPointF(QApplication::startDragDistance() + 1, 0));
                sw::test::sendMouse(catalog, QEvent::MouseButtonRelease, at);
                QCOMPARE(drags.size(), 1);
                data.reset(drags.first().data);
                QVERIFY(!drags.first().image.isNull());
            } else {
                QTest::mouseClick(catalog, Qt::LeftButton, {}, at.toPoint());
            }
        } else if (how == "inserted") {
            QVERIFY(sw::ActionRouter::sendAction("insertImage:", &c.canvas, nullptr));
        } else {
            // As a file manager drags them: their addresses.
            data = std::make_unique<QMimeData>();
            QList<QUrl> urls;
            for (const QString& file : files)
                urls << QUrl::fromLocalFile(folder + "/" + file);
            data->setUrls(urls);
        }
        if (how == "dropped on the mask well")
            QVERIFY(!CCMaskImageView().concludeDrop(*data));
        else if (how == "dropped on the picture well")
            QVERIFY(!CCDImageView().concludeDragOperation(*data));
        else if (data)
            c.canvas.concludeDragOperation(data.get(), QPointF(60, 50), QPointF());

        QVERIFY(script.finished());
        QCOMPARE(script.alerts().size(), 1);
        const sw::AlertRequest alert = script.alerts().front();
        const QString told =
            alert.messageText + (alert.informativeText.isEmpty() ? "" : "\n") + alert.informativeText;
        QCOMPARE(told, said);
        QVERIFY2(!told.contains(folder), qPrintable(told));
        QVERIFY(c.element->GetComponents(0, false).empty());
        QVERIFY(!c.document->undoManager()->canUndo());
        if (catalog)
            QCOMPARE(catalog->selectedIndex(), -1);
    }

    // The album grid holds the library's keys, captioned; a click selects the
    // key the canvas's photo replacement reads, and a drag carries the key's
    // full-size picture, which a canvas drop places as that library file.
    void albumGridShowsAndDragsLibraryPictures_data()
    {
        QTest::addColumn<QString>("album");
        QTest::addColumn<int>("cell");
        QTest::addColumn<QStringList>("captions");
        QTest::addColumn<QString>("key");
        QStringList beach;
        for (int i = 0; i < 10; ++i)
            beach.append(QStringLiteral("Picture %1").arg(i));
        QStringList hills;
        for (int i = 5; i < 15; ++i)
            hills.append(QStringLiteral("Picture %1").arg(i));
        QTest::newRow("first cell of a nested album") << "Beach" << 0 << beach << "0";
        QTest::newRow("a later cell") << "Hills" << 4 << hills << "9";
    }
    void albumGridShowsAndDragsLibraryPictures()
    {
        QFETCH(QString, album);
        QFETCH(int, cell);
        QFETCH(QStringList, captions);
        QFETCH(QString, key);
        PaneWindow w;
        QVERIFY(w.loaded);
        w.window.resize(600, 700);
        QComboBox* popup = w.pane->categoryPopup();
        const int item = albumItem(*popup, album);
        QVERIFY(item > 0);
        popup->setCurrentIndex(item);
        emit popup->activated(item);

        sw::CiPhotoCatalog* grid = w.pane->iPhotoCatalog();
        QCOMPARE(w.pane->tabView()->currentIndex(), 0);
        QCOMPARE(grid->scrollArea(), w.pane->scrollViewiPhoto());
        QVERIFY(!w.pane->scrollViewiPhoto()->drawsEmptyString());
        QCOMPARE(cellHints(*grid).mid(0, captions.size()), captions);
        QCOMPARE(grid->imagesCount(), captions.size());
        QTRY_VERIFY(grid->model().cellAt(cell).loaded);

        QList<sw::CCPictCatalog::Drag> drags;
        grid->setDragStarter(
            [&drags](sw::CCPictCatalog*, sw::CCPictCatalog::Drag drag) { drags.append(drag); });
        const QPointF at = grid->cellFrame(cell).center();
        QTest::mouseClick(grid, Qt::LeftButton, {}, at.toPoint());
        QCOMPARE(grid->selectedImageRef(), key);
        QVERIFY(drags.isEmpty());

        sw::test::sendMouse(grid, QEvent::MouseButtonPress, at);
        sw::test::sendMouse(grid, QEvent::MouseMove, at + QPointF(QApplication::startDragDistance() + 1, 0));
        sw::test::sendMouse(grid, QEvent::MouseButtonRelease, at);
        QCOMPARE(drags.size(), 1);
        std::unique_ptr<QMimeData> data(drags.first().data);
        const QString path = sw::CiPhoto::sharedInstance().imagePathForKey(key);
        QCOMPARE(path, sw::test::photoLibraryFolder() + "/Originals/" + key + ".png");
        const QString reference = sw::PasteboardTypes::mimeType(sw::PasteboardTypes::DataReference);
        QVERIFY(data->formats().contains(reference));
        QCOMPARE(QString::fromUtf8(data->data(reference)), path);

        CanvasOfOneElement c;
        c.canvas.concludeDragOperation(data.get(), QPointF(60, 50), QPointF());
        const auto& list = c.element->GetComponents(0, false);
        QCOMPARE(list.size(), size_t(1));
        QCOMPARE(imageName(list.front()), QStringLiteral("PREFIX_FILE") + path);
    }
};

SW_TEST(TestImportPhotoPane)
#include "tst_importphotopane.moc"
