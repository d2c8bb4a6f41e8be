// Copy, cut, paste, duplicate and delete: where pasted components land, what
// the clipboard carries, and that each command is one undo step.
#include "CanvasFixture.h"
#include "TestSupport.h"

#include "platform/PasteboardTypes.h"
#include "platform/Strings.h"
#include "platform/UndoManager.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>

namespace {

std::vector<CFTComponent*> front(CanvasFixture& f)
{
    return *f.element->GetComponentsPtr(0, false);
}

} // namespace

class TestDocViewClipboard : public QObject
{
    Q_OBJECT
private slots:
    // Offsets of successive pastes after a copy or a cut; "switch" pastes into a second element.
    void pasteOffsets_data()
    {
        QTest::addColumn<bool>("cut");
        QTest::addColumn<QList<double>>("offsets");
        QTest::newRow("after a copy") << false << QList<double>{10, 20, 30};
        QTest::newRow("after a cut") << true << QList<double>{0, 10, 20};
    }
    void pasteOffsets()
    {
        QFETCH(bool, cut);
        QFETCH(QList<double>, offsets);
        CanvasFixture f(1, QSizeF(300, 300));
        CFTFilledBasicShape* shape = f.addShape(QRectF(40, 50, 20, 20));
        f.view().select(shape);
        f.step([&] { cut ? f.canvas->cut(nullptr) : f.canvas->copy(nullptr); });
        for (double offset : offsets) {
            f.step([&] { f.canvas->paste(nullptr); });
            const std::vector<CFTComponent*> list = front(f);
            QVERIFY(!list.empty());
            CFTComponent* pasted = list.back();
            QCOMPARE(pasted->GetOriginX(), 40 + offset);
            QCOMPARE(pasted->GetOriginY(), 50 + offset);
            QCOMPARE(f.view().mSelection, std::vector<CFTComponent*>{pasted});
            QCOMPARE(f.document->undoManager()->undoActionName(), swTr("PASTE_OBJECT"));
        }
        const size_t count = front(f).size();
        f.document->undoManager()->undo();
        QCOMPARE(front(f).size(), count - 1);
    }

    void clipboardCarriesArchiveAndPictures()
    {
        CanvasFixture f(1, QSizeF(300, 300));
        f.view().select(f.addShape(QRectF(10, 10, 72, 36), Qt::red));
        f.canvas->copy(nullptr);
        const QMimeData* data = QGuiApplication::clipboard()->mimeData();
        QVERIFY(data);
        QVERIFY(data->hasFormat(sw::PasteboardTypes::mimeType(sw::PasteboardTypes::ProductDocument)));
        QVERIFY(data->formats().contains("application/pdf"));
        QVERIFY(data->data("application/pdf").startsWith("%PDF"));
        const QImage tiff = QImage::fromData(data->data("image/tiff"), "TIFF");
        QVERIFY(!tiff.isNull());
        // 150 dpi: an inch of components is 150 pixels.
        QVERIFY(qAbs(tiff.width() - 150) <= 2);
    }

    void duplicateKeepsOrder()
    {
        CanvasFixture f(1, QSizeF(300, 300));
        CFTFilledBasicShape* a = f.addShape(QRectF(10, 10, 50, 50), Qt::red);
        CFTFilledBasicShape* b = f.addShape(QRectF(30, 30, 50, 50), Qt::blue);
        f.view().select(b);
        f.view().select(a);
        f.step([&] { f.canvas->duplicate(nullptr); });
        const std::vector<CFTComponent*> list = front(f);
        QCOMPARE(list.size(), size_t(4));
        QCOMPARE(list[2]->GetOriginX(), 20.0);
        QCOMPARE(list[2]->GetOriginY(), 20.0);
        QCOMPARE(list[2]->GetFillColor()->toQColor(), QColor(Qt::red));
        QCOMPARE(list[3]->GetOriginX(), 40.0);
        QCOMPARE(list[3]->GetFillColor()->toQColor(), QColor(Qt::blue));
        QCOMPARE(f.view().mSelection.size(), size_t(2));
        QCOMPARE(f.document->undoManager()->undoActionName(), swTr("DUPLICATE_OBJECT"));
        f.document->undoManager()->undo();
        QCOMPARE(front(f).size(), size_t(2));
    }

    void deleteAndUndo()
    {
        CanvasFixture f(1, QSizeF(300, 300));
        CFTFilledBasicShape* a = f.addShape(QRectF(10, 10, 50, 50));
        f.addShape(QRectF(30, 30, 50, 50));
        f.view().select(a);
        f.step([&] { f.canvas->delete_(nullptr); });
        QCOMPARE(front(f).size(), size_t(1));
        QVERIFY(f.view().mSelection.empty());
        f.document->undoManager()->undo();
        QCOMPARE(front(f).size(), size_t(2));
        QCOMPARE(f.view().mSelection, std::vector<CFTComponent*>{a});
    }

    // Another program's reading: bad archive data pastes nothing and keeps the document.
    void unreadableArchivePastesNothing()
    {
        CanvasFixture f(1, QSizeF(300, 300));
        f.addShape(QRectF(10, 10, 50, 50));
        auto* data = new QMimeData;
        data->setData(sw::PasteboardTypes::mimeType(sw::PasteboardTypes::ProductDocument), "<plist><dict>");
        QGuiApplication::clipboard()->setMimeData(data);
        f.canvas->paste(nullptr);
        QCOMPARE(front(f).size(), size_t(1));
    }
};

SW_TEST(TestDocViewClipboard)
#include "tst_docviewclipboard.moc"
