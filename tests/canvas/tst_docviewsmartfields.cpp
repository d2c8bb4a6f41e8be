// The smart-field sheet's end: a new field inserted with its value and centred,
// or dropped; the display switches.
#include "CanvasFixture.h"
#include "TestSupport.h"

#include "kernel/document/CFTCDDocumentController.h"
#include "kernel/document/CFTSmartField.h"
#include "platform/UndoManager.h"
#include "platform/ui/DialogRunner.h"

namespace {

// Ends every sheet with a fixed code.
class SheetAnswer : public sw::DialogRunner::Handler
{
public:
    explicit SheetAnswer(int code) : m_code(code) { sw::DialogRunner::setHandler(this); }
    ~SheetAnswer() override { sw::DialogRunner::setHandler(nullptr); }
    int runDialog(QDialog*, const QString&) override { return m_code; }
    int runAlert(const sw::AlertRequest&) override { return 0; }
    sw::FilePanelResult runOpenPanel(const sw::FilePanelRequest&) override { return {}; }
    sw::FilePanelResult runSavePanel(const sw::FilePanelRequest&) override { return {}; }

private:
    int m_code;
};

} // namespace

class TestDocViewSmartFields : public QObject
{
    Q_OBJECT
private slots:
    void newField_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("category");
        QTest::addColumn<QPointF>("origin");
        QTest::newRow("cancelled") << 1 << 131 << QPointF(1000000, 1000000);
        QTest::newRow("page field, centred") << 0 << 131 << QPointF(1000000, 1000000);
        QTest::newRow("date field, placed") << 0 << 129 << QPointF(5, 6);
    }
    void newField()
    {
        QFETCH(int, code);
        QFETCH(int, category);
        QFETCH(QPointF, origin);
        CanvasFixture f(1, QSizeF(300, 200));
        f.element->addSide(std::make_unique<CFTACoreDoc::ftSide>());
        QCOMPARE(f.element->getSideCount(), 2);
        f.view().mSide = 1;
        auto* field =
            new CFTSmartField(origin.x(), origin.y(), f.canvas->getDefComponent(), textCategory(category));
        SheetAnswer sheet(code);
        f.document->undoManager()->setGroupsByEvent(false);
        f.canvas->openSmartFieldEditorForObject(field);
        const std::vector<CFTComponent*>& list = *f.element->GetComponentsPtr(1, false);
        if (code != 0) {
            QVERIFY(list.empty());
            QVERIFY(!f.document->undoManager()->canUndo());
            return;
        }
        QCOMPARE(list.size(), size_t(1));
        QCOMPARE(list.front(), static_cast<CFTComponent*>(field));
        QCOMPARE(f.view().mSelection, std::vector<CFTComponent*>{field});
        if (category == 131) {
            QCOMPARE(field->GetValue().value1, 2); // side 2 of 2
            QCOMPARE(field->GetValue().value2, 2);
        }
        if (origin.x() == 1000000) {
            QCOMPARE(field->GetOriginX(), (300 - field->GetSizeX()) / 2);
            QCOMPARE(field->GetOriginY(), (200 - field->GetSizeY()) / 2);
        } else {
            QCOMPARE(field->GetOriginX(), origin.x());
        }
    }

    void displaySwitches_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<bool>("margins");
        QTest::addColumn<bool>("borders");
        QTest::addColumn<bool>("marginsAfter");
        QTest::addColumn<bool>("bordersAfter");
        QTest::newRow("show all, margins shown")
            << "showGuidesAndMarginsAndObjectBorders" << true << false << false << false;
        QTest::newRow("show all, margins hidden")
            << "showGuidesAndMarginsAndObjectBorders" << false << true << true << true;
        QTest::newRow("margins") << "showMargins" << true << true << false << true;
        QTest::newRow("borders") << "setDrawObjectBorders" << true << true << true << false;
    }
    void displaySwitches()
    {
        QFETCH(QString, command);
        QFETCH(bool, margins);
        QFETCH(bool, borders);
        QFETCH(bool, marginsAfter);
        QFETCH(bool, bordersAfter);
        CanvasFixture f(1, QSizeF(300, 200));
        CFTCDDocumentController* controller = f.document->ftDocumentController();
        controller->m_bShowMargins = margins;
        controller->m_bShowObjectBorders = borders;
        QMetaObject::invokeMethod(f.canvas, command.toLatin1(), Q_ARG(QObject*, nullptr));
        QCOMPARE(controller->m_bShowMargins, marginsAfter);
        QCOMPARE(controller->m_bShowObjectBorders, bordersAfter);
        // Saved with the document.
        QVERIFY(f.document->isDocumentEdited());
    }
};

SW_TEST(TestDocViewSmartFields)
#include "tst_docviewsmartfields.moc"
