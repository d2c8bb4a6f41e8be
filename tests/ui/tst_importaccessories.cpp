// The open panels' check boxes: the picture-folder panel's shows and stores
// the setting the import sheets' rearrange boxes show; the folder browser's
// "recursively" box is set only once its view is loaded. Both reach the panel
// as its accessory view.
#include "DialogScript.h"
#include "TestSupport.h"
#include "catalogues/ui/CCOpenRecursivelyFoldersAccViewController.h"
#include "import/ImportSettings.h"
#include "import/ui/CCDImportDialogController.h"
#include "import/ui/CCDImportPicturesAccViewController.h"
#include "platform/Defaults.h"

#include <QCheckBox>

class TestImportAccessories : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        sw::Defaults::standard().removeObjectForKey(ImportSettings::AutomaticallyRearrangeDataHoldersKey);
    }

    void picturePanelBoxSharesTheSheetsSetting_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<bool>("shown");
        QTest::newRow("absent is off") << QVariant() << false;
        QTest::newRow("on") << QVariant(true) << true;
        QTest::newRow("off") << QVariant(false) << false;
    }
    void picturePanelBoxSharesTheSheetsSetting()
    {
        QFETCH(QVariant, stored);
        QFETCH(bool, shown);
        if (stored.isValid())
            sw::Defaults::standard().setObject(stored, ImportSettings::AutomaticallyRearrangeDataHoldersKey);
        CCDImportPicturesAccViewController accessory;
        QVERIFY(accessory.openView()->isAncestorOf(accessory.automaticallyReplaceCheck()));
        QCOMPARE(accessory.automaticallyReplaceCheck()->isChecked(), shown);

        // Turned over in the panel: a sheet shown next shows it...
        accessory.automaticallyReplaceCheck()->click();
        QCOMPARE(ImportSettings::automaticallyRearrangeDataHolders(), !shown);
        CCDImportDialogController sheet;
        auto* box = new QCheckBox(&sheet);
        sheet.setRearrangeCheckBox(box);
        QCOMPARE(box->isChecked(), !shown);

        // ...and turned back in the sheet, the panel shows that the next time.
        box->click();
        QCOMPARE(accessory.openView()->findChild<QCheckBox*>()->isChecked(), shown);
    }

    void picturePanelCarriesTheBox()
    {
        CCDImportPicturesAccViewController accessory;
        DialogScript script;
        script.answerPanel("pictures", sw::DialogRunner::OKButton, {"/tmp"});
        sw::FilePanelRequest request;
        request.name = "pictures";
        request.choosesFolders = true;
        request.accessoryView = accessory.openView();
        QCOMPARE(sw::DialogRunner::runOpenPanel(request).code, int(sw::DialogRunner::OKButton));
        QCOMPARE(script.panels().size(), 1);
        QCOMPARE(script.panels().first().accessoryView, accessory.openView());
    }

    void recursivelyIsSetOnlyOnceLoaded_data()
    {
        QTest::addColumn<bool>("loadFirst");
        QTest::addColumn<bool>("recursively");
        QTest::newRow("set before loading: no effect") << false << false;
        QTest::newRow("set after loading") << true << true;
    }
    void recursivelyIsSetOnlyOnceLoaded()
    {
        QFETCH(bool, loadFirst);
        QFETCH(bool, recursively);
        sw::CCOpenRecursivelyFoldersAccViewController accessory;
        QVERIFY(!accessory.view());
        QVERIFY(!accessory.isRecursively());
        if (loadFirst)
            QVERIFY(accessory.loadView());
        accessory.setRecursively(true);
        QWidget* view = accessory.loadView();
        QCOMPARE(accessory.view(), view);
        QCOMPARE(accessory.isRecursively(), recursively);
        // The box's own click is read when the panel closes.
        accessory.checkButtonControl()->click();
        QCOMPARE(accessory.isRecursively(), !recursively);
        // Loading again keeps the state.
        QCOMPARE(accessory.loadView(), view);
        QCOMPARE(accessory.isRecursively(), !recursively);
    }
};

SW_TEST(TestImportAccessories)
#include "tst_importaccessories.moc"
