// The canvas's rulers and disc settings: the ruler toggle and its default, a
// tab from the ruler's menu where its marker stands, the undoable settings.
#include "CanvasFixture.h"
#include "TestSupport.h"

#include "canvas/CanvasRulerHost.h"
#include "kernel/document/CFTCDDocumentController.h"
#include "platform/Defaults.h"
#include "platform/UndoManager.h"
#include "platform/text/TextTab.h"
#include "platform/ui/ActionRouter.h"
#include "views/CCRulerMarker.h"
#include "views/CCRulerView.h"

#include <QAction>

class TestDocViewRulers : public QObject
{
    Q_OBJECT
private slots:
    void showRulerTwice()
    {
        struct Host : QScrollArea, CanvasRulerHost
        {
            bool rulersVisible() const override { return shown; }
            void setRulersVisible(bool visible) override { shown = visible; }
            void setVerticalRulerClient(CCDDocView*) override {}
            void setHorizontalRulerOriginOffset(double) override {}
            bool shown = false;
        } host;
        auto* canvas = new CCDDocView;
        host.setWidget(canvas);
        canvas->showRuler(nullptr);
        QVERIFY(host.shown);
        QVERIFY(sw::Defaults::standard().boolForKey("FTRulersVisible"));
        canvas->showRuler(nullptr);
        QVERIFY(!host.shown);
        QVERIFY(!sw::Defaults::standard().boolForKey("FTRulersVisible"));
    }

    void tabFromMenu_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("add");
        QTest::newRow("centre, added") << 2 << true;
        QTest::newRow("decimal, added") << 3 << true;
        QTest::newRow("left, not added") << 0 << false;
    }
    void tabFromMenu()
    {
        QFETCH(int, type);
        QFETCH(bool, add);
        CanvasFixture f(1, QSizeF(300, 300));
        CCRulerView ruler(Qt::Horizontal);
        ruler.setClient(f.canvas);
        auto* pending = new CCRulerMarker(&ruler, 72, CCRulerView::imageForTab(0), QPointF(4, 0));
        QAction* item = sw::ActionRouter::makeAction("Tab", "changeRulerFromMenu:", type, &ruler);
        sw::ActionRouter::setRepresentedObject(
            item, QVariantMap{{"NSRulerView", QVariant::fromValue<QObject*>(&ruler)},
                              {"NSRulerMarker", QVariant::fromValue<QObject*>(pending)},
                              {"FTAddNewMarker", add}});
        const int before = int(ruler.markers().size());
        f.canvas->changeRulerFromMenu(item);
        QCOMPARE(int(ruler.markers().size()), before + (add ? 1 : 0));
        const sw::TextTab tab = pending->representedObject().value<sw::TextTab>();
        QCOMPARE(int(tab.type()), type);
        QCOMPARE(tab.location(), 72.0);
        if (!add)
            return;
        CCRulerMarker* marker = ruler.markers().last();
        QCOMPARE(marker->markerLocation(), 72.0);
        QCOMPARE(marker->imageName(), CCRulerView::imageForTab(type));
        QCOMPARE(marker->imageOrigin(), QPointF(4, 0));
    }

    // Undo gives back the stored margin and leaves the margins shown.
    void outerMarginUndo()
    {
        CanvasFixture f(1, QSizeF(300, 300));
        f.element->outerMargin = 7;
        f.document->ftDocumentController()->m_bShowMargins = false;
        f.step([&] { f.canvas->changeOuterDiameterMargine(3); });
        QCOMPARE(f.element->outerMargin, 3.0);
        QVERIFY(f.document->ftDocumentController()->m_bShowMargins);
        f.document->undoManager()->undo();
        QCOMPARE(f.element->outerMargin, 7.0);
        QVERIFY(f.document->ftDocumentController()->m_bShowMargins);
        f.document->undoManager()->redo();
        QCOMPARE(f.element->outerMargin, 3.0);
    }

    void textWrapUndo()
    {
        CanvasFixture f(1, QSizeF(300, 300));
        f.element->wrap = true;
        f.step([&] { f.canvas->setTextWrap(false); });
        QVERIFY(!f.element->wrap);
        f.document->undoManager()->undo();
        QVERIFY(f.element->wrap);
    }
};

SW_TEST(TestDocViewRulers)
#include "tst_docviewrulers.moc"
