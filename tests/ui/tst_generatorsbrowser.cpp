// The generated-images browser: the add button following the canvas's
// selection, the buttons' actions, cells that register no picture names,
// validation by the folder's listing and the rearrange button.
#include "TestSupport.h"
#include "catalogues/ui/CCGeneratorsBrowserView.h"
#include "foundation/CAEnvironment.h"
#include "foundation/PictureReference.h"
#include "kernel/components/CFTAText.h"
#include "kernel/components/CFTPicture.h"
#include "kernel/document/CFTCDDocument.h"
#include "kernel/document/CFTDocumentController.h"
#include "kernel/view/CFTCDView.h"
#include "platform/NotificationCenter.h"
#include "platform/Workspace.h"
#include "platform/picture/ImageRegistry.h"
#include "platform/ui/ActionRouter.h"
#include "views/CCPictCatalog.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

using sw::CCGeneratorsBrowserView;

namespace {

// In milliseconds. The wait ends as soon as its condition holds, so the full length is spent only
// by a failing test.
constexpr int kWait = 10000;

// Makes missing parent folders first, so a path such as "Sub/two.png" needs no preparation. A
// failed QVERIFY returns from this function only: the test is marked failed, but its caller runs
// on.
void writePicture(const QString& path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(Qt::red);
    QVERIFY(image.save(path, "PNG"));
}

// Stands in for the application's controller and records the actions in the order they arrive.
// Q_INVOKABLE puts the methods in the meta-object, where they can be called by name.
class Controller : public QObject
{
    Q_OBJECT
public:
    QStringList sent;
    Q_INVOKABLE void generatorsBrowserViewGenerateButton(QObject*) { sent.append("generate"); }
    Q_INVOKABLE void generatorsBrowserViewGenerateAddButton(QObject*) { sent.append("add"); }
};

} // namespace

class TestGeneratorsBrowser : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    // Only a path: init() doesn't create the folder, so a test starts without it until
    // writePicture() or the browser makes it.
    QString folder() const { return m_dir->path() + "/Pictorium"; }

private slots:
    void init()
    {
        // Replacing the pointer deletes the previous test's directory with its files, so no
        // picture is carried over.
        m_dir = std::make_unique<QTemporaryDir>();
        // A changed copy of the current roots, so that only the generators' folder moves.
        CAEnvironment::Roots roots = CAEnvironment::roots();
        roots.generators = folder();
        CAEnvironment::setRoots(roots);
    }
    void cleanup()
    {
        // Runs after a failed test too. The workspace handler refers to a local list of its test
        // and the controller is a local object, so neither may stay installed for the next test.
        CAEnvironment::resetRoots();
        sw::Workspace::setHandler({});
        sw::ActionRouter::setApplicationController(nullptr);
    }

    void addButtonFollowsTheSelection_data()
    {
        QTest::addColumn<QString>("selection");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("no canvas") << "none" << false;
        QTest::newRow("nothing selected") << "" << false;
        QTest::newRow("a picture") << "picture" << true;
        // This row and the next hold the same two kinds: the order decides, and only a picture in
        // first place enables the button.
        QTest::newRow("a picture, then text") << "picture,text" << true;
        QTest::newRow("text, then a picture") << "text,picture" << false;
    }
    void addButtonFollowsTheSelection()
    {
        QFETCH(QString, selection);
        QFETCH(bool, enabled);
        CFTDocumentController controller;
        auto* element = new CFTCDDocument;
        controller.AddDocument(element);
        CFTCDView view(&controller);
        // Without SkipEmptyParts the empty selection would yield one empty kind, and that would
        // add and select a text.
        for (const QString& kind : selection.split(',', Qt::SkipEmptyParts)) {
            if (kind == "none")
                continue;
            // The cast gives both branches of the conditional one type, as pointers to two
            // different classes have none in common by themselves.
            CFTComponent* component =
                kind == "picture" ? static_cast<CFTComponent*>(new CFTPicture) : new CFTAText;
            element->AddObject(component, 0, false);
            view.mSelection.push_back(component);
        }
        CCGeneratorsBrowserView browser;
        QVERIFY(!browser.addButton()->isEnabled());
        browser.updateWithCoreView(selection == "none" ? nullptr : &view);
        QCOMPARE(browser.addButton()->isEnabled(), enabled);
        // The pane with no document window main disables it.
        browser.updateWithCanvas(nullptr);
        QVERIFY(!browser.addButton()->isEnabled());
    }

    void buttonsSendTheirActions()
    {
        Controller controller;
        sw::ActionRouter::setApplicationController(&controller);
        CCGeneratorsBrowserView browser;
        QTest::mouseClick(browser.generateButton(), Qt::LeftButton);
        // A new browser's add button is disabled and would ignore the click; enabling it directly
        // spares the test a canvas with a selection.
        browser.addButton()->setEnabled(true);
        QTest::mouseClick(browser.addButton(), Qt::LeftButton);
        QCOMPARE(controller.sent, QStringList({"generate", "add"}));
    }

    void cellsRegisterNoNames()
    {
        writePicture(folder() + "/one.png");
        writePicture(folder() + "/Sub/two.png");
        CCGeneratorsBrowserView browser;
        QVERIFY(!browser.catalog()->isLoadByReference());
        QVERIFY(browser.loadPictures(true, false));
        browser.resize(250, 400);
        browser.show();
        QCOMPARE(browser.catalog()->imagesCount(), 2);
        // Both cells must have their pictures before the names are checked: with nothing read yet,
        // the check below would pass without proving anything.
        QTRY_VERIFY_WITH_TIMEOUT(browser.catalog()->model().cellAt(0).loaded &&
                                     browser.catalog()->model().cellAt(1).loaded,
                                 kWait);
        for (const QString& name : {QString("one.png"), QString("Sub/two.png")})
            QVERIFY(!sw::ImageRegistry::registeredImage(sw::PictureReference::kFile + folder() + "/" + name));
    }

    void validation_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<int>("loads");
        QTest::newRow("nothing changed") << "" << 1;
        // The number of pictures stays at two, so comparing counts alone would miss this change.
        QTest::newRow("one deleted, another added") << "replace" << 2;
        QTest::newRow("added in a sub-folder") << "sub" << 2;
    }
    void validation()
    {
        QFETCH(QString, change);
        QFETCH(int, loads);
        writePicture(folder() + "/one.png");
        writePicture(folder() + "/Sub/two.png");
        CCGeneratorsBrowserView browser;
        browser.loadPictures(true, false);
        if (change == "replace") {
            QFile::remove(folder() + "/one.png");
            writePicture(folder() + "/three.png");
        } else if (change == "sub") {
            writePicture(folder() + "/Sub/four.png");
        }
        // The results are compared right after posting, without an event loop in between, so a
        // reload has to happen within the call.
        sw::NotificationCenter::defaultCenter().post(
            QStringLiteral("GeneratorsNeedsValidateData Notification"), nullptr);
        QCOMPARE(browser.loadCount(), loads);
        // Starting from two pictures, "replace" gives 2 - 1 + 1 = 2 and "sub" gives 2 + 1 = 3.
        QCOMPARE(browser.catalog()->imagesCount(), change.isEmpty() ? 2 : 2 + (change == "sub"));
        sw::NotificationCenter::defaultCenter().post(QStringLiteral("GeneratorsNeedsReloadData Notification"),
                                                     nullptr);
        // This notification loads even when the folder is unchanged: the first row goes from 1 to
        // 2, the others from 2 to 3.
        QCOMPARE(browser.loadCount(), loads + 1);
    }

    void aMissingFolderIsAnEmptyGrid()
    {
        CCGeneratorsBrowserView browser;
        QVERIFY(browser.loadPictures(true, true));
        QCOMPARE(browser.catalog()->imagesCount(), 0);
        // Loading only reads: it succeeds without the folder and doesn't create it, unlike the
        // rearrange button.
        QVERIFY(!QFileInfo::exists(folder()));
    }

    void rearrangeCreatesAndOpensTheFolder()
    {
        QList<QUrl> opened;
        // Takes the place of really opening the folder and keeps the URL for the comparison below.
        sw::Workspace::setHandler([&opened](const QUrl& url) {
            opened.append(url);
            return true;
        });
        CCGeneratorsBrowserView browser;
        QTest::mouseClick(browser.rearrangeButton(), Qt::LeftButton);
        QVERIFY(QFileInfo(folder()).isDir());
        QCOMPARE(opened, QList<QUrl>{QUrl::fromLocalFile(folder())});
    }
};

SW_TEST(TestGeneratorsBrowser)
#include "tst_generatorsbrowser.moc"
