// The print sheet's label trash: a position's element dragged onto it is
// taken off (emptied on a label sheet, removed and the rest stacked on plain
// paper); drags from the matrix, of another document or naming no position
// are refused; its caption takes drops as the bin does.
#include "PrintingTesting.h"
#include "TestSupport.h"
#include "printing/DesignElementDrag.h"
#include "printing/PaperFormatLookup.h"
#include "printing/ui/CCDLabelTrashView.h"

#include <QDropEvent>
#include <QLabel>
#include <QMimeData>
#include <QVBoxLayout>

using namespace printingtest;

namespace {

QList<int> placedLabels(const CCDPrintingView& view)
{
    QList<int> result;
    for (const auto& container : view.designElementsMap())
        result.append(container.designElementIndex);
    return result;
}

// Enter, move and drop over the trash's centre; answers the drop's acceptance.
bool dropOn(CCDLabelTrashView& trash, const QMimeData* data, bool* moveAccepted = nullptr)
{
    const QPointF at = QRectF(trash.rect()).center();
    const Qt::DropActions actions = Qt::CopyAction | Qt::MoveAction;
    QDragEnterEvent enter(at.toPoint(), actions, data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&trash, &enter);
    if (moveAccepted)
        *moveAccepted = enter.isAccepted();
    QDropEvent drop(at, actions, data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&trash, &drop);
    return drop.isAccepted();
}

// A window holding a printed sheet view and the trash, as the print sheet does.
struct TrashWindow
{
    TrashWindow(const CCDPaperFormat* format, bool plain, CCDDocument* doc)
    {
        info.paperSize = format ? CCDPaperFormat::paperSizeForPaperFormat(*format) : QSizeF(600, 800);
        auto* layout = new QVBoxLayout(&window);
        view = new CCDPrintingView(&sheet, doc, &info, format, false, plain, 72);
        trash = new CCDLabelTrashView;
        layout->addWidget(view);
        layout->addWidget(trash);
        window.resize(300, 300);
        window.show();
    }

    StubSheet sheet;
    sw::PrintInfo info;
    QWidget window;
    CCDPrintingView* view = nullptr;
    CCDLabelTrashView* trash = nullptr;
};

// A document of two elements of the format's first label type.
std::unique_ptr<CCDDocument> twoElementsFor(const CCDPaperFormat& format)
{
    const int type = format.labelArray().front()->labelType();
    return document({{type, {300, 300}}, {type, {300, 300}}});
}

// Avery L7676's two positions, each holding one of the document's two elements.
struct FilledLabelSheet
{
    FilledLabelSheet() { sheet.view->addDesignElementIntoMap(1, 1); }

    std::shared_ptr<const CCDPaperFormat> format =
        PaperFormatLookup::formatWithId(QStringLiteral("Avery L7676"));
    std::unique_ptr<CCDDocument> doc = twoElementsFor(*format);
    TrashWindow sheet{format.get(), false, doc.get()};
};

} // namespace

class TestLabelTrash : public QObject
{
    Q_OBJECT
private slots:
    void labelSheet_data()
    {
        QTest::addColumn<int>("position");
        QTest::addColumn<bool>("foreign");
        QTest::addColumn<bool>("taken");
        QTest::addColumn<QList<int>>("after");
        QTest::newRow("first position emptied") << 0 << false << true << QList<int>{-1, 1};
        QTest::newRow("second position emptied") << 1 << false << true << QList<int>{0, -1};
        QTest::newRow("from the matrix") << -1 << false << false << QList<int>{0, 1};
        QTest::newRow("outside the map") << 2 << false << false << QList<int>{0, 1};
        QTest::newRow("far outside the map") << 99 << false << false << QList<int>{0, 1};
        QTest::newRow("another document") << 0 << true << false << QList<int>{0, 1};
    }
    void labelSheet()
    {
        QFETCH(int, position);
        QFETCH(bool, foreign);
        QFETCH(bool, taken);
        QFETCH(QList<int>, after);
        FilledLabelSheet filled;
        QCOMPARE(filled.format->labelCount(), 2);
        TrashWindow& sheet = filled.sheet;
        QCOMPARE(placedLabels(*sheet.view), (QList<int>{0, 1}));

        CCDDocument other;
        QMimeData data;
        DesignElementDrag::write(
            data, {0, position, DesignElementDrag::originFor(foreign ? &other : filled.doc.get())});
        bool entered = false;
        QCOMPARE(dropOn(*sheet.trash, &data, &entered), taken);
        QCOMPARE(entered, taken);
        QCOMPARE(placedLabels(*sheet.view), after);
    }

    void plainPaperRestacks()
    {
        auto doc = document({{3, {300, 300}}, {3, {300, 300}}});
        TrashWindow sheet(nullptr, true, doc.get());
        sheet.view->addDEOnPlainPaper(1);
        QCOMPARE(placedLabels(*sheet.view), (QList<int>{0, 1}));
        const float secondTop = sheet.view->designElementsMap()[1].paperLabel.y();

        QMimeData data;
        DesignElementDrag::write(data, {0, 0, DesignElementDrag::originFor(doc.get())});
        QVERIFY(dropOn(*sheet.trash, &data));
        QCOMPARE(placedLabels(*sheet.view), QList<int>{1});
        // The one left is stacked anew, not left where it stood.
        QVERIFY(sheet.view->designElementsMap()[0].paperLabel.y() != secondTop);
    }

    // Beside the bin a caption says what the trash is for; a drop over the caption is the trash's.
    void aDropOnTheCaptionIsTaken()
    {
        FilledLabelSheet filled;
        QCOMPARE(filled.format->labelCount(), 2);
        TrashWindow& sheet = filled.sheet;
        QVERIFY(QTest::qWaitForWindowExposed(&sheet.window));
        const auto* caption = sheet.trash->findChild<QLabel*>();
        QVERIFY(caption && caption->isVisible() && !caption->text().isEmpty());

        QMimeData data;
        DesignElementDrag::write(data, {0, 0, DesignElementDrag::originFor(filled.doc.get())});
        // Through the window, which finds the widget under the point as a real drag does.
        const QPoint at = caption->mapTo(&sheet.window, caption->rect().center());
        const Qt::DropActions actions = Qt::CopyAction | Qt::MoveAction;
        QDragEnterEvent enter(at, actions, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(sheet.window.windowHandle(), &enter);
        QDropEvent drop(at, actions, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(sheet.window.windowHandle(), &drop);
        QCOMPARE(placedLabels(*sheet.view), (QList<int>{-1, 1}));
    }

    void withoutASheetNothingIsTaken()
    {
        CCDLabelTrashView trash;
        trash.show();
        auto doc = document({{3, {300, 300}}});
        QMimeData data;
        DesignElementDrag::write(data, {0, 0, DesignElementDrag::originFor(doc.get())});
        QVERIFY(!dropOn(trash, &data));
        QVERIFY(!trash.grab().isNull());
    }
};

SW_TEST(TestLabelTrash)
#include "tst_labeltrash.moc"
