// Copy, cut, paste, duplicate and delete: where pasted components land, what
// the clipboard carries, and that each command is one undo step; select all,
// the move to the other layer and the new texts.
#include "CanvasFixture.h"
#include "TestSupport.h"

#include "foundation/CDDTextBlock.h"
#include "kernel/components/CFTACircleText.h"
#include "kernel/components/CFTTextBlock.h"
#include "kernel/components/CFTTextExt.h"
#include "platform/NotificationCenter.h"
#include "platform/PasteboardTypes.h"
#include "platform/Strings.h"
#include "platform/UndoManager.h"
#include "platform/text/AttributedString.h"
#include "platform/ui/DialogRunner.h"

#include <QClipboard>
#include <QEventLoop>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>

#include <cstdio>

namespace {

// Returns a copy of the foreground list, so a list taken before an undo keeps its contents while
// the element's own list changes.
std::vector<CFTComponent*> front(CanvasFixture& f)
{
    return *f.element->GetComponentsPtr(0, false);
}

// Keeps the alerts shown.
class Alerts : public sw::DialogRunner::Handler
{
public:
    // The handler is global, so the object has to exist before the command that may raise an
    // alert, and it must live until that command is done.
    Alerts() { sw::DialogRunner::setHandler(this); }
    ~Alerts() override { sw::DialogRunner::setHandler(nullptr); }
    int runDialog(QDialog*, const QString&) override { return 0; }
    int runAlert(const sw::AlertRequest& request) override
    {
        // Only the informative text is kept; the tests count the entries. Answering with the first
        // button lets the command continue without a user.
        shown.append(request.informativeText);
        return sw::DialogRunner::AlertFirstButtonReturn;
    }
    sw::FilePanelResult runOpenPanel(const sw::FilePanelRequest&) override { return {}; }
    sw::FilePanelResult runSavePanel(const sw::FilePanelRequest&) override { return {}; }
    QStringList shown;
};

// The element point under the middle of the scroll area.
QPointF visibleMiddle(CanvasFixture& f)
{
    // The middle is first mapped from the scroll area to the canvas, which accounts for the scroll
    // position. The inverse of the drawing transform then takes it from widget to element
    // coordinates.
    const QPointF middle = f.canvas->mapFrom(&f.area, QPointF(f.area.width() / 2.0, f.area.height() / 2.0));
    return f.canvas->pointToWidget().inverted().map(middle);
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
        // After a copy the original still occupies its place, so the first paste moves by 10 and
        // lands at x = 50, then 60 and 70. After a cut the place is free: the first paste lands at
        // 40, then 50 and 60.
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
            // A pasted component goes on top, so it is the last in the list. It must also replace
            // the earlier selection rather than join it.
            CFTComponent* pasted = list.back();
            QCOMPARE(pasted->GetOriginX(), 40 + offset);
            QCOMPARE(pasted->GetOriginY(), 50 + offset);
            QCOMPARE(f.view().mSelection, std::vector<CFTComponent*>{pasted});
            QCOMPARE(f.document->undoManager()->undoActionName(), swTr("PASTE_OBJECT"));
        }
        // One undo takes back only the latest paste. After the copy there are four components and
        // three remain; after the cut there are three and two remain.
        const size_t count = front(f).size();
        f.document->undoManager()->undo();
        QCOMPARE(front(f).size(), count - 1);
    }

    void clipboardCarriesArchiveAndPictures()
    {
        CanvasFixture f(1, QSizeF(300, 300));
        // The shape is 72 points wide, exactly one inch, so the width of the picture in pixels can
        // be read directly as its resolution.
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
        // The selection is made against the stacking order, b before a. The copies must still
        // follow the layer's order, so the red copy of a comes before the blue copy of b.
        f.view().select(b);
        f.view().select(a);
        f.step([&] { f.canvas->duplicate(nullptr); });
        const std::vector<CFTComponent*> list = front(f);
        QCOMPARE(list.size(), size_t(4));
        // Each copy is moved by 10 both ways: a goes from 10 to 20, and b from 30 to 40.
        QCOMPARE(list[2]->GetOriginX(), 20.0);
        QCOMPARE(list[2]->GetOriginY(), 20.0);
        QCOMPARE(list[2]->GetFillColor()->toQColor(), QColor(Qt::red));
        QCOMPARE(list[3]->GetOriginX(), 40.0);
        QCOMPARE(list[3]->GetFillColor()->toQColor(), QColor(Qt::blue));
        QCOMPARE(f.view().mSelection.size(), size_t(2));
        QCOMPARE(f.document->undoManager()->undoActionName(), swTr("DUPLICATE_OBJECT"));
        // Both copies belong to one step, so a single undo removes them together.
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
        // The pointer is compared, so undo must bring back the very same object and select it
        // again. A deleted component therefore has to stay alive for as long as its undo step may
        // need it.
        QCOMPARE(f.view().mSelection, std::vector<CFTComponent*>{a});
    }

    // A paste into another element starts at +0 there; the first element carries on.
    void pasteIntoAnotherElement()
    {
        CanvasFixture f(1, QSizeF(300, 300));
        CFTCDDocument* first = f.element;
        auto other = std::make_unique<CFTCDDocument>();
        other->setSize(300, 300);
        // The plain pointer is taken before ownership moves into the document; the unique_ptr is
        // empty after the move.
        CFTCDDocument* second = other.get();
        f.document->addDesignElement(std::move(other));
        f.view().select(f.addShape(QRectF(40, 50, 20, 20)));
        f.canvas->copy(nullptr);
        f.canvas->selectDesignElement(1);
        QCOMPARE(f.canvas->ftDocument(), second);
        QList<double> landed;
        for (int i = 0; i < 2; ++i) {
            f.step([&] { f.canvas->paste(nullptr); });
            landed << second->GetComponents(0, false).back()->GetOriginX();
        }
        // The copied shape has x = 40. The second element's pastes land at 40 + 0 and 40 + 10.
        QCOMPARE(landed, QList<double>({40, 50}));
        f.canvas->selectDesignElement(0);
        f.step([&] { f.canvas->paste(nullptr); });
        // This is the first element's first paste since the copy, so it lands at 40 + 10 = 50. The
        // two pastes into the other element must not have advanced its count.
        QCOMPARE(first->GetComponents(0, false).back()->GetOriginX(), 50.0);
    }

    // What is not the component archive: files, pictures and texts from other
    // programs, placed at the middle of what the scroll area shows.
    void pasteOtherData_data()
    {
        QTest::addColumn<QString>("offered");
        QTest::addColumn<int>("placed"); // 0 nothing, 1 a picture, 2 a linked text
        QTest::addColumn<bool>("alert");
        QTest::newRow("picture file") << "file" << 1 << false;
        // The path is also offered as text, but a file that cannot be read as a picture must raise
        // an alert and must not fall back to placing that text.
        QTest::newRow("file that is no picture") << "badfile" << 0 << true;
        // The address is also on the clipboard as text, yet nothing may be placed and no alert
        // shown. Only picture data offered along with it, as in the next row, makes a component.
        QTest::newRow("network address") << "remote" << 0 << false;
        QTest::newRow("network address with its picture") << "remote+image" << 1 << false;
        QTest::newRow("plain text") << "text" << 2 << false;
        QTest::newRow("picture") << "image" << 1 << false;
        // An archive that cannot be read must not end the paste; the picture offered beside it is
        // used instead.
        QTest::newRow("unreadable archive with a picture") << "archive+image" << 1 << false;
    }
    void pasteOtherData()
    {
        QFETCH(QString, offered);
        QFETCH(int, placed);
        QFETCH(bool, alert);
        // The folder is deleted with this object, so it has to outlive the paste that reads the
        // file in it.
        QTemporaryDir folder;
        QImage pixels(40, 20, QImage::Format_ARGB32);
        pixels.fill(Qt::green);
        // The clipboard takes ownership in setMimeData, so the test does not delete the object.
        auto* data = new QMimeData;
        if (offered == "file" || offered == "badfile") {
            const QString path = folder.filePath(QStringLiteral("pasted.png"));
            if (offered == "file") {
                QVERIFY(pixels.save(path));
            } else {
                QFile file(path);
                QVERIFY(file.open(QIODevice::WriteOnly));
                file.write("no picture");
            }
            data->setUrls({QUrl::fromLocalFile(path)});
            data->setText(path);
        }
        if (offered.startsWith("remote")) {
            data->setUrls({QUrl(QStringLiteral("https://example.org/picture.png"))});
            data->setText(QStringLiteral("https://example.org/picture.png"));
        }
        if (offered.endsWith("image"))
            data->setImageData(pixels);
        if (offered == "text")
            data->setText(QStringLiteral("Pasted words"));
        // The element is never closed, so the data carries the archive's type but is no valid
        // property list.
        if (offered.startsWith("archive"))
            data->setData(sw::PasteboardTypes::mimeType(sw::PasteboardTypes::ProductDocument), "<plist>");
        QGuiApplication::clipboard()->setMimeData(data);

        CanvasFixture f(1, QSizeF(300, 300));
        Alerts alerts;
        f.step([&] { f.canvas->paste(nullptr); });
        QCOMPARE(alerts.shown.size(), alert ? 1 : 0);
        const std::vector<CFTComponent*> list = front(f);
        sw::UndoManager* undo = f.document->undoManager();
        if (placed == 0) {
            QVERIFY(list.empty());
            // The paste ran inside an undo group, and a paste that places nothing must not leave
            // an empty step to undo.
            QVERIFY(!undo->canUndo());
            return;
        }
        QCOMPARE(list.size(), size_t(1));
        CFTComponent* made = list.front();
        QCOMPARE(f.view().mSelection, list);
        if (placed == 1) {
            QCOMPARE(made->getType(), kCompPicture);
            // The 40 x 20 pixels become 40 x 20 units of the element, for the file and for picture
            // data alike.
            QCOMPARE(made->GetNSBoundRect().size(), QSizeF(40, 20));
            const QPointF centre = made->GetNSBoundRect().center();
            QVERIFY(QLineF(centre, visibleMiddle(f)).length() < 0.01);
        } else {
            QCOMPARE(made->getClassID(), 16);
            QCOMPARE(made->GetTextBlock()->getAttributedString()->string(), QStringLiteral("Pasted words"));
            // The cast relies on the class check above: QCOMPARE returns from the test when the ID
            // is not 16. A linked text is measured by its first block, whose top left corner goes
            // to the middle, whereas a picture is centred there.
            const QRectF frame = static_cast<CFTTextExt*>(made)->getBlockAtPos(0)->GetNSBoundRect();
            QVERIFY(QLineF(frame.topLeft(), visibleMiddle(f)).length() < 0.01);
        }
        QCOMPARE(undo->undoActionName(), swTr("PASTE_OBJECT"));
        undo->undo();
        QVERIFY(front(f).empty());
    }

    void selectAllTakesTheLayer()
    {
        CanvasFixture f(1, QSizeF(300, 300));
        CFTComponent* a = f.addShape(QRectF(10, 10, 20, 20));
        CFTComponent* b = f.addShape(QRectF(70, 10, 20, 20));
        CFTComponent* below = f.addShape(QRectF(10, 40, 20, 20));
        // addShape puts components in the foreground. DeleteObject takes this one out of the list
        // without destroying it, so the same object can be added to the background, where
        // selecting all must pass it over.
        f.element->DeleteObject(below, 0, false);
        f.element->AddObject(below, 0, true);
        f.canvas->selectAll(nullptr);
        QCOMPARE(f.view().mSelection, std::vector<CFTComponent*>({a, b}));
    }

    // Both ways: the selection lands on top of the other layer in its order, one step, undone in place.
    void sendToOtherLayer_data()
    {
        QTest::addColumn<bool>("fromBackground");
        QTest::newRow("to the background") << false;
        QTest::newRow("to the foreground") << true;
    }
    void sendToOtherLayer()
    {
        QFETCH(bool, fromBackground);
        CanvasFixture f(1, QSizeF(300, 300));
        CFTComponent* a = f.addShape(QRectF(10, 10, 20, 20), Qt::red);
        CFTComponent* b = f.addShape(QRectF(20, 20, 20, 20), Qt::green);
        CFTComponent* c = f.addShape(QRectF(30, 30, 20, 20), Qt::blue);
        CFTComponent* resident = f.addShape(QRectF(60, 60, 20, 20));
        // The flag of the layer that receives the components: true for the background, false for
        // the foreground.
        const bool to = !fromBackground;
        // All three are taken out before any is added again, so they keep the order a, b, c in the
        // starting layer, whichever that is. The resident then goes alone into the other layer.
        for (CFTComponent* moved : {a, b, c})
            f.element->DeleteObject(moved, 0, false);
        for (CFTComponent* moved : {a, b, c})
            f.element->AddObject(moved, 0, fromBackground);
        f.element->DeleteObject(resident, 0, false);
        f.element->AddObject(resident, 0, to);
        f.canvas->setEditBackgroundMode(fromBackground);
        // The selection order is c, then a. The other layer must still end as resident, a, c, so
        // the moved components follow their old stacking order and land above what was there.
        f.view().select(c);
        f.view().select(a);
        // The same command serves both directions: it moves the selection away from the layer
        // being edited, so with background editing on it sends to the foreground.
        f.step([&] { f.canvas->sendToBackground(nullptr); });
        QCOMPARE(f.element->GetComponents(0, to), std::vector<CFTComponent*>({resident, a, c}));
        QCOMPARE(f.element->GetComponents(0, fromBackground), std::vector<CFTComponent*>({b}));
        QVERIFY(f.view().mSelection.empty());
        // The foreground's picture behind a background edit shows the moved ones.
        QCOMPARE(f.canvas->cachedDesignView().isNull(), !fromBackground);
        sw::UndoManager* undo = f.document->undoManager();
        QCOMPARE(undo->undoActionName(), swTr("SEND_TO_BACKGROUND"));
        undo->undo();
        // Undo has to put a below b and c above it again. Adding both on top would give b, a, c.
        QCOMPARE(f.element->GetComponents(0, fromBackground), std::vector<CFTComponent*>({a, b, c}));
        QCOMPARE(f.element->GetComponents(0, to), std::vector<CFTComponent*>({resident}));
        undo->redo();
        QCOMPARE(f.element->GetComponents(0, to), std::vector<CFTComponent*>({resident, a, c}));
    }

    // Over the middle half of the element, selected, the inspector told, one step.
    void newTexts_data()
    {
        QTest::addColumn<bool>("circle");
        QTest::newRow("linked text") << false;
        QTest::newRow("circle text") << true;
    }
    void newTexts()
    {
        QFETCH(bool, circle);
        CanvasFixture f(1, QSizeF(200, 120));
        f.view().select(f.addShape(QRectF(0, 0, 10, 10)));
        // Counts notifications from the moment the observer is added, which is after the first
        // selection, so that selection is not included.
        int told = 0;
        QObject owner;
        sw::NotificationCenter::defaultCenter().addObserver(&owner,
                                                            QStringLiteral("Change Selection Notification"),
                                                            nullptr, [&told](const auto&) { ++told; });
        f.step([&] { circle ? f.canvas->createCircleText(nullptr) : f.canvas->createTextExt(nullptr); });
        QCOMPARE(front(f).size(), size_t(2));
        CFTComponent* made = front(f).back();
        QCOMPARE(made->getClassID(), circle ? 4 : 16);
        // A circle text is measured as a whole, a linked text by its first block.
        const QRectF bound = circle ? made->GetNSBoundRect()
                                    : static_cast<CFTTextExt*>(made)->getBlockAtPos(0)->GetNSBoundRect();
        // A quarter of each side is left free all round: 200 / 4 = 50 and 120 / 4 = 30, which
        // leaves 100 by 60.
        QCOMPARE(bound, QRectF(50, 30, 100, 60));
        QCOMPARE(f.view().mSelection, std::vector<CFTComponent*>{made});
        // Only the fact of being told is checked, since one command may change the selection more
        // than once.
        QVERIFY(told > 0);
        sw::UndoManager* undo = f.document->undoManager();
        QCOMPARE(undo->undoActionName(), swTr("CREATE_OBJECT"));
        undo->undo();
        QCOMPARE(front(f).size(), size_t(1));
        undo->redo();
        // Redo must bring back the same object, not an equal one, so the component has to survive
        // while it is undone.
        QCOMPARE(front(f).back(), made);
    }

    // Under a display server (the ".xcb" entry runs this under xvfb-run): a
    // second process reads the copied components' archive, PDF and TIFF, the
    // pictures rendered while it asks.
    void anotherProcessReadsTheClipboard()
    {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            QSKIP("needs a display server");
        CanvasFixture f(1, QSizeF(300, 300));
        f.view().select(f.addShape(QRectF(10, 10, 72, 36), Qt::red));
        f.canvas->copy(nullptr);
        QProcess reader;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // The variable tells the second process to act as the reader; without it that test skips
        // itself.
        environment.insert(QStringLiteral("SW_CLIPBOARD_READER"), QStringLiteral("1"));
        reader.setProcessEnvironment(environment);
        QEventLoop loop;
        // Connected before the start, so that a quick finish is not missed. If the reader hangs or
        // cannot start, the timer ends the wait after 60 seconds, and the checks on its state and
        // output then fail.
        connect(&reader, &QProcess::finished, &loop, &QEventLoop::quit);
        QTimer::singleShot(60000, &loop, &QEventLoop::quit);
        // Starts this same executable again with the test class and a single function as
        // arguments, so the second process runs only the reading side.
        reader.start(
            QCoreApplication::applicationFilePath(),
            {QStringLiteral("tst_docviewclipboard"), QStringLiteral("readClipboardForAnotherProcess")});
        // The clipboard's owner answers while the reader asks.
        loop.exec();
        QCOMPARE(reader.state(), QProcess::NotRunning);
        // The words searched for below are those printed by readClipboardForAnotherProcess, so the
        // two must change together. The 72-point shape at 150 dpi gives the 150.
        const QString said = QString::fromUtf8(reader.readAllStandardOutput());
        QVERIFY2(said.contains(QStringLiteral("archive yes")), qPrintable(said));
        QVERIFY2(said.contains(QStringLiteral("pdf yes")), qPrintable(said));
        QVERIFY2(said.contains(QStringLiteral("tiff 150")), qPrintable(said));
    }

    // The other process of the test above; skipped when run on its own.
    void readClipboardForAnotherProcess()
    {
        if (qEnvironmentVariableIsEmpty("SW_CLIPBOARD_READER"))
            QSKIP("the reading side of anotherProcessReadsTheClipboard");
        const QMimeData* data = QGuiApplication::clipboard()->mimeData();
        QVERIFY(data);
        const QString archive = sw::PasteboardTypes::mimeType(sw::PasteboardTypes::ProductDocument);
        const QImage tiff = QImage::fromData(data->data(QStringLiteral("image/tiff")), "TIFF");
        // Missing data is reported rather than checked here: an absent archive prints no, and a
        // TIFF that cannot be read prints width 0. The starting process decides whether the test
        // passes.
        std::printf("archive %s\npdf %s\ntiff %d\n", data->data(archive).isEmpty() ? "no" : "yes",
                    data->data(QStringLiteral("application/pdf")).startsWith("%PDF") ? "yes" : "no",
                    tiff.width());
        // Output to a pipe is buffered, so it is flushed to hand the report over without waiting
        // for the process to end.
        std::fflush(stdout);
    }
};

SW_TEST(TestDocViewClipboard)
#include "tst_docviewclipboard.moc"
