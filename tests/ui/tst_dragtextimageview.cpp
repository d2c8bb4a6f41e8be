// The import preview as the data's way onto the design: it shows the records
// on its card (wrapping only when they are not one a line), a click sends
// "replaceText:" with the preview as sender, a drag sizes the new text to what
// has the window's keys and puts it on the pasteboard with a locale-free grab
// point, and a right click shows no menu.
// SW_TEST_ALSO_UNDER_GERMAN_LOCALE: the grab point must not take the locale's comma.
#include "MouseEvents.h"
#include "TestSupport.h"
#include "base/DocumentTypes.h"
#include "base/KernelTypes.h"
#include "canvas/CCDDocView.h"
#include "document/CCDDocument.h"
#include "foundation/CDDColor.h"
#include "import/ImportPasteboard.h"
#include "import/ImportRecordFormatter.h"
#include "import/ui/CCDDataImageView.h"
#include "import/ui/CCDDragTextImageView.h"
#include "kernel/document/CFTCDDocument.h"
#include "platform/PasteboardTypes.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMimeData>
#include <QWheelEvent>

#include <memory>

namespace {

namespace Types = sw::PasteboardTypes;

// Builds records that differ in title and time, counted from 1: the first is "Song 1" with "3:10",
// the second "Song 2" with "3:11". A count of 0 gives an empty list.
QVariantList tracks(int count, const QString& title = QStringLiteral("Song"))
{
    QVariantList list;
    for (int i = 0; i < count; ++i)
        list.append(QVariantMap{{"Name", QStringLiteral("%1 %2").arg(title).arg(i + 1)},
                                {"Total Time", QStringLiteral("3:%1").arg(10 + i)}});
    return list;
}

sw::AttributedString formatted(int count, const QString& delimiter,
                               const QString& title = QStringLiteral("Song"))
{
    // The text comes from the real formatter, so the view is measured and painted with what an
    // import would give it.
    return ImportRecordFormatter::formatList(tracks(count, title), QStringLiteral("#NO.\t#SN\t(#SD)"),
                                             delimiter);
}

void showRecords(CCDDragTextImageView& view, int count, const QString& delimiter = QStringLiteral("\n"))
{
    // The delimiter goes to the formatter and to the view alike. The two must agree, because the
    // view decides from its own copy whether to wrap, whatever the text contains.
    view.setDataText(formatted(count, delimiter), QStringLiteral("#NO.\t#SN\t(#SD)"), delimiter);
}

// A widget that takes the keys and answers the preview's click.
class Responder : public QLineEdit
{
    Q_OBJECT
public:
    // Invokable so that the action "replaceText:" can find it by name. The base is a line edit
    // because the receiver has to be able to hold the keyboard focus.
    Q_INVOKABLE void replaceText(QObject* sender) { senders.append(sender); }
    // Keeps every sender in order, so a test can tell no click, one click and a repeated one
    // apart.
    QList<QObject*> senders;
};

// A view the preview lies in, counting the context menus and presses that reach it.
class MenuCounter : public QWidget
{
public:
    // Stays 0 as long as the preview accepts the event itself. Qt passes a context menu event that
    // a child ignores on to its parent, which here is this widget.
    int menus = 0;
    int presses = 0;

protected:
    void contextMenuEvent(QContextMenuEvent* event) override
    {
        ++menus;
        // Accepting ends the event's way here, so it is counted once and goes no further up.
        event->accept();
    }
    // Works as the menu count does: a press arrives here only if the preview lets it through or if
    // it misses the preview.
    void mousePressEvent(QMouseEvent* event) override
    {
        ++presses;
        event->accept();
    }
};

// A window with the preview beside a responder that has the keys.
struct ResponderWindow
{
    // The window is held by value, while the responder and the preview are made without a parent.
    // Adding them to the window's layout makes them its children, and they are deleted with it.
    MenuCounter window;
    Responder* responder = new Responder;
    CCDDragTextImageView* view = new CCDDragTextImageView;

    ResponderWindow()
    {
        auto* layout = new QHBoxLayout(&window);
        layout->addWidget(responder);
        layout->addWidget(view);
        window.show();
    }
    // Reports failure as a bool because a QVERIFY in here would leave only this helper and not the
    // test. Callers wrap the call in a QVERIFY of their own.
    bool activate()
    {
        if (!QTest::qWaitForWindowActive(&window))
            return false;
        // The focus is given once the window is active, since the application has a focus widget
        // only in its active window.
        responder->setFocus();
        return true;
    }
};

// A window with the preview beside a canvas bound to a 120 × 100 element.
struct CanvasWindow
{
    QWidget window;
    CCDDragTextImageView* preview = new CCDDragTextImageView;
    CCDDocView* canvas = new CCDDocView;
    QLineEdit* other = new QLineEdit;
    // The struct owns the document; the canvas and the element member hold plain pointers into it.
    std::unique_ptr<CCDDocument> document;
    CFTCDDocument* element = nullptr;

    CanvasWindow()
    {
        auto made = std::make_unique<CFTCDDocument>();
        // Taken before the element is moved into the document, after which made is empty. The
        // pointer is good for as long as the document keeps the element.
        element = made.get();
        element->setDocumentType(documentType(kDocumentDVDCover));
        // The height of 100 comes back in sizing(), where the frame is 0.75 × 100 = 75 high.
        // Changing it here means changing it there.
        element->setSize(120, 100);
        element->setPaperColor(CDDColor(QColor(Qt::white)));
        document = CCDDocument::withElement(std::move(made));
        auto* layout = new QHBoxLayout(&window);
        layout->addWidget(preview);
        layout->addWidget(canvas);
        layout->addWidget(other);
        // The sizes are fixed because sizing() expects them as numbers: a preview of 300 × 200
        // with its centre at (150, 100).
        preview->setFixedSize(300, 200);
        canvas->setFixedSize(400, 400);
        window.show();
        canvas->setDocument(document.get());
    }
};

// Whether a pixel of the area is darker than the lightness given.
bool hasInk(const QImage& image, const QRect& area, int lightness = 100)
{
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor colour = image.pixelColor(x, y);
            // The alpha is tested too, because a transparent pixel is usually stored as black and
            // would otherwise pass for dark ink. A limit of 100 finds dark text; 235 also finds
            // pale grey on white. The area must lie within the image.
            if (colour.alpha() > 128 && colour.lightness() < lightness)
                return true;
        }
    return false;
}

// How many pixels of the area are darker than the lightness.
int inkCount(const QImage& image, const QRect& area, int lightness)
{
    // Counts where hasInk only answers yes or no, so that a line of text cut off shows as a loss
    // of ink even though other lines remain.
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor colour = image.pixelColor(x, y);
            count += colour.alpha() > 128 && colour.lightness() < lightness ? 1 : 0;
        }
    return count;
}

} // namespace

class TestDragTextImageView : public QObject
{
    Q_OBJECT
private slots:
    void sizing_data()
    {
        // The first column says which widget gets the focus, and the last picks the branch of
        // checks in sizing(). The record counts make the text lower than, somewhat higher than, or
        // far higher than the canvas's frame of 75.
        QTest::addColumn<QString>("responder"); // "none", "view" or "canvas"
        QTest::addColumn<int>("records");
        QTest::addColumn<QString>("expect");

        QTest::newRow("nothing has the keys: the preview's size at the press point")
            << "none" << 3 << "preview at press";
        QTest::newRow("a view other than the canvas: the preview's size, grabbed at its centre")
            << "view" << 3 << "preview at centre";
        QTest::newRow("a text lower than the canvas's frame keeps its height and 10-point type")
            << "canvas" << 2 << "own height";
        QTest::newRow("a taller text shrinks to the frame's height, its width in proportion")
            << "canvas" << 8 << "shrunk";
        QTest::newRow("a text four times too tall stops at 4 points in 0.4 of its width")
            << "canvas" << 60 << "smallest";
    }
    void sizing()
    {
        QFETCH(QString, responder);
        QFETCH(int, records);
        QFETCH(QString, expect);

        CanvasWindow w;
        QVERIFY(QTest::qWaitForWindowExposed(&w.window));
        showRecords(*w.preview, records);
        if (responder == QLatin1String("canvas"))
            w.canvas->setFocus();
        else if (responder == QLatin1String("view"))
            w.other->setFocus();
        else if (QWidget* focus = w.window.focusWidget())
            focus->clearFocus();
        // QWidget::focusWidget() remembers the child last given the focus even while the window is
        // inactive, so it is enough that the window is exposed. Only the "none" row expects no
        // such child.
        QTRY_COMPARE(w.window.focusWidget() != nullptr, responder != QLatin1String("none"));

        // Far from the preview's centre, so the two rules for the grab point cannot be mistaken
        // for each other. Both fractions are exact in binary and compare without rounding.
        const QPointF press(12.5, 7.25);
        const DragTextSizing sizing = w.preview->dragSizing(press);
        // The height that a dropped text may take: three quarters of the element's 100, which is
        // 75.
        const double frameHeight = 0.75 * 100;
        const double contentWidth = w.preview->getContSizeX();
        const double contentHeight = w.preview->getContSizeY();
        if (expect == QLatin1String("preview at press")) {
            QCOMPARE(sizing.size, QSizeF(300, 200));
            QCOMPARE(sizing.grabPoint, press);
            QCOMPARE(sizing.fontSize, 10.0);
            QCOMPARE(sizing.scale, 1.0);
        } else if (expect == QLatin1String("preview at centre")) {
            QCOMPARE(sizing.size, QSizeF(300, 200));
            QCOMPARE(sizing.grabPoint, QPointF(150, 100));
            QCOMPARE(sizing.fontSize, 10.0);
        } else {
            QVERIFY(contentHeight > 0);
            // With the canvas focused the sizing takes over the canvas's zoom; without it, the
            // scale stays 1.
            QCOMPARE(sizing.scale, w.canvas->zoom());
            QCOMPARE(sizing.grabPoint, QPointF(sizing.size.width() / 2, sizing.size.height() / 2));
            if (expect == QLatin1String("own height")) {
                QVERIFY(contentHeight < frameHeight);
                QCOMPARE(sizing.size, QSizeF(contentWidth, contentHeight));
                QCOMPARE(sizing.fontSize, 10.0);
            } else if (expect == QLatin1String("shrunk")) {
                // The upper bound follows from the type: it shrinks from 10 points to no less than
                // 4, and 10 / 4 = 2.5.
                QVERIFY(contentHeight > frameHeight && contentHeight < 2.5 * frameHeight);
                QCOMPARE(sizing.size.height(), frameHeight);
                // A text 150 high in a frame of 75 gets type of 75 × 10 / 150 = 5 points, and half
                // its width by the next check.
                QCOMPARE(sizing.fontSize, frameHeight * 10 / contentHeight);
                QCOMPARE(sizing.size.width(), contentWidth * sizing.fontSize / 10);
            } else {
                QVERIFY(contentHeight > 2.5 * frameHeight);
                QCOMPARE(sizing.size.height(), frameHeight);
                // A text 300 high would need 2.5 points and is held at 4. The frame stays 75 high
                // although the text at 0.4 of its size still measures 120, and the width takes the
                // same 0.4.
                QCOMPARE(sizing.fontSize, 4.0);
                QCOMPARE(sizing.size.width(), 0.4 * contentWidth);
            }
        }
    }

    void dragCarriesTheTextAndALocaleFreeGrabPoint()
    {
        QWidget window;
        auto* view = new CCDDragTextImageView(&window);
        view->setGeometry(0, 0, 300, 200);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        showRecords(*view, 3);
        QList<ImportDrag> drags;
        // The starter receives the finished drag in place of the system's drag and drop, so the
        // test can look inside it without a drag loop running.
        view->setDragStarter([&drags](QWidget*, ImportDrag drag) { drags.append(drag); });

        // Less than the drag distance is no drag; past it, one.
        const QPointF press(12.5, 7.25);
        // The platform decides this distance, so the moves are reckoned from it: with a distance
        // of 10, moving by 9 gives nothing and by 11 gives one drag.
        const double distance = QApplication::startDragDistance();
        sw::test::sendMouse(view, QEvent::MouseButtonPress, press);
        sw::test::sendMouse(view, QEvent::MouseMove, press + QPointF(distance - 1, 0));
        QCOMPARE(drags.size(), 0);
        sw::test::sendMouse(view, QEvent::MouseMove, press + QPointF(distance + 1, 0));
        sw::test::sendMouse(view, QEvent::MouseButtonRelease, press + QPointF(distance + 1, 0));
        QCOMPARE(drags.size(), 1);

        // The drag hands over its data as a plain pointer, and whoever receives the drag has to
        // delete it.
        std::unique_ptr<QMimeData> data(drags.first().data);
        // The order is compared along with the contents, as QMimeData lists its formats in the
        // order in which they were set.
        QCOMPARE(data->formats(), (QStringList{Types::mimeType(Types::QuiverboxAttributedText),
                                               Types::mimeType(Types::SleevewrightDocument),
                                               Types::mimeType(Types::DragAndDropStartX),
                                               Types::mimeType(Types::DragAndDropStartY)}));
        // Six decimals after a point, in every locale. Reading the bytes themselves catches a
        // comma that a reader using the same locale would accept.
        QCOMPARE(data->data(Types::mimeType(Types::DragAndDropStartX)), QByteArray("12.500000"));
        QCOMPARE(data->data(Types::mimeType(Types::DragAndDropStartY)), QByteArray("7.250000"));
        // Reads the same two entries back as a drop would, so writer and reader are checked
        // against each other.
        QCOMPARE(ImportPasteboard::grabPoint(*data), std::optional<QPointF>(press));
        QVERIFY(!data->data(Types::mimeType(Types::SleevewrightDocument)).isEmpty());

        // The picture is the new text's frame with the records drawn in it, centred under the pointer.
        const QImage picture = drags.first().image.toImage();
        QCOMPARE(picture.size(), QSize(300, 200));
        // The hot spot is half the picture's size, 300 / 2 and 200 / 2, and not the press point,
        // which travels on the pasteboard instead.
        QCOMPARE(drags.first().hotSpot, QPoint(150, 100));
        QVERIFY(hasInk(picture, picture.rect()));
    }

    void dragPictureIsBounded_data()
    {
        QTest::addColumn<QSize>("preview");
        QTest::addColumn<QSize>("picture");
        QTest::newRow("small preview: its own size") << QSize(300, 200) << QSize(300, 200);
        // Both sides shrink by the same factor: 1024 / 2048 = 0.5, so the height goes from 200 to
        // 100 as well.
        QTest::newRow("wide preview: at most 1024 pixels across") << QSize(2048, 200) << QSize(1024, 100);
    }
    void dragPictureIsBounded()
    {
        QFETCH(QSize, preview);
        QFETCH(QSize, picture);
        CCDDragTextImageView view;
        view.resize(preview);
        showRecords(view, 3);
        // Asks for the drag directly, with no mouse events and without showing the view. An empty
        // optional means there is nothing to drag.
        const std::optional<CCDDragTextImageView::Drag> drag = view.dragFromPoint(QPointF(5, 5));
        QVERIFY(drag);
        std::unique_ptr<QMimeData> data(drag->data);
        QCOMPARE(drag->image.size(), picture);
    }

    void withoutTextThereIsNoDragAndNoClick()
    {
        ResponderWindow w;
        QVERIFY(w.activate());
        Responder* responder = w.responder;
        CCDDragTextImageView* view = w.view;
        int drags = 0;
        view->setDragStarter([&drags](QWidget*, ImportDrag drag) {
            ++drags;
            // The starter owns the data it is given, so it deletes it even in a test that expects
            // never to get here.
            delete drag.data;
        });
        QVERIFY(!view->dragFromPoint(QPointF(5, 5)));
        QTest::mouseClick(view, Qt::LeftButton, {}, QPoint(20, 20));
        sw::test::sendMouse(view, QEvent::MouseButtonPress, QPointF(20, 20));
        // The move covers 40 pixels, so that it is the missing text and not too short a way that
        // prevents the drag.
        sw::test::sendMouse(view, QEvent::MouseMove, QPointF(60, 20));
        sw::test::sendMouse(view, QEvent::MouseButtonRelease, QPointF(60, 20));
        QCOMPARE(drags, 0);
        QVERIFY(responder->senders.isEmpty());
    }

    void clickSendsReplaceTextWithThePreview()
    {
        ResponderWindow w;
        QVERIFY(w.activate());
        Responder* responder = w.responder;
        CCDDragTextImageView* view = w.view;
        showRecords(*view, 2);
        QTest::mouseClick(view, Qt::LeftButton, {}, QPoint(20, 20));
        // Exactly one entry, so the click neither misses the responder nor reaches it twice, and
        // the sender is the preview itself.
        QCOMPARE(responder->senders, QList<QObject*>{view});
        // The canvas reads the text, its format and delimiter from the sender.
        const auto* source = dynamic_cast<const DataTextSource*>(responder->senders.first());
        QVERIFY(source);
        QCOMPARE(source->formatString(), QStringLiteral("#NO.\t#SN\t(#SD)"));
        QCOMPARE(source->delimiterString(), QStringLiteral("\n"));
        QCOMPARE(source->textStorage().string(), formatted(2, QStringLiteral("\n")).string());
    }

    void rightClickShowsNoMenu()
    {
        ResponderWindow w;
        QVERIFY(w.activate());
        Responder* responder = w.responder;
        CCDDragTextImageView* view = w.view;
        showRecords(*view, 2);
        QTest::mouseClick(view, Qt::RightButton, {}, QPoint(20, 20));
        // Sent by hand, because a click simulated by QTest does not bring the context menu event
        // that a window system adds to a right click.
        QContextMenuEvent menu(QContextMenuEvent::Mouse, QPoint(20, 20), view->mapToGlobal(QPoint(20, 20)));
        QApplication::sendEvent(view, &menu);
        // Both counts belong to the parent. At 0 they show that the preview takes the events
        // itself, so no menu of a view around it can open either.
        QCOMPARE(w.window.menus, 0);
        QCOMPARE(w.window.presses, 0);
        QVERIFY(!QApplication::activePopupWidget());
        // Nor is a right click a click.
        QVERIFY(responder->senders.isEmpty());
    }

    void recordsShowOnTheCardAboveTheHint()
    {
        CCDDragTextImageView view;
        view.resize(300, 200);
        QVERIFY(!view.emptyString().isEmpty());
        QVERIFY(!view.dndString().isEmpty());
        // The three areas fit a view of 300 × 200: the records at the top, the middle around the
        // height of 100, and the hint in rows 180 to 191. Another view size needs other areas.
        const QRect records(10, 8, 280, 40);
        const QRect middle(10, 85, 280, 30);
        const QRect hintStrip(10, 180, 280, 12);

        // Without records: the empty hint across the middle, the card white elsewhere.
        const QImage empty = view.grab().toImage();
        QCOMPARE(empty.pixelColor(20, 12), QColor(Qt::white));
        // The limit of 235 is strict here: even pale grey would count, so the place for the
        // records must be practically white.
        QVERIFY(!hasInk(empty, records, 235));
        QVERIFY(hasInk(empty, middle, 235));
        QVERIFY(!hasInk(empty, hintStrip, 235));

        // With records: the records at the top in dark ink, the drag hint in its strip.
        showRecords(view, 3);
        const QImage shown = view.grab().toImage();
        // The records must reach the darker limit of 100, while the hint may be paler and only has
        // to pass 235.
        QVERIFY(hasInk(shown, records, 100));
        QVERIFY(hasInk(shown, hintStrip, 235));
    }

    // A side panel narrower than the hint's line wraps it; no line may be cut off below.
    void dragHintShowsWholeAtEveryWidth_data()
    {
        QTest::addColumn<int>("width");
        QTest::newRow("the side panel's width: two lines") << 214;
        QTest::newRow("narrower still: three lines") << 150;
    }
    void dragHintShowsWholeAtEveryWidth()
    {
        QFETCH(int, width);
        // Paints one record in a view of the given width and counts the ink low down, where only
        // the hint lies. The width is the one thing that changes between calls.
        const auto hintInk = [](int viewWidth) {
            CCDDragTextImageView view;
            view.resize(viewWidth, 300);
            showRecords(view, 1);
            const QImage shown = view.grab().toImage();
            // Inside the card's edges, below the record.
            return inkCount(shown, QRect(5, 200, viewWidth - 10, 92), 235);
        };
        // A width of 600 holds the whole hint on one line and gives the amount to compare with.
        const int oneLine = hintInk(600);
        // A wrapped hint must keep more than nine tenths of this ink: of 500 pixels, more than
        // 450. Losing one line of two or three would take far more than a tenth.
        QVERIFY(oneLine > 0);
        // The same words in the same type: much the same ink, whatever the lines.
        QVERIFY2(hintInk(width) > oneLine * 9 / 10, qPrintable(QString::number(hintInk(width))));
    }

    void wrapsOnlyWithoutLineDelimiter_data()
    {
        QTest::addColumn<QString>("delimiter");
        QTest::addColumn<bool>("wraps");
        QTest::newRow("one record a line: never wraps, wider than the view") << "\n" << false;
        QTest::newRow("records joined by a comma: wrap at the view's width") << ", " << true;
    }
    void wrapsOnlyWithoutLineDelimiter()
    {
        QFETCH(QString, delimiter);
        QFETCH(bool, wraps);
        CCDDragTextImageView view;
        view.resize(200, 150);
        const QString title = QStringLiteral("A rather long song title that cannot fit in the view");
        view.setDataText(formatted(6, delimiter, title), QStringLiteral("#NO.\t#SN\t(#SD)"), delimiter);
        // The delimiter alone decides. A line break keeps one record on each line at its full
        // width, and other delimiters make running text that wraps.
        QCOMPARE(view.wraps(), wraps);
        if (wraps) {
            // Wrapped text is never wider than the view, so its length has to show in the height.
            QVERIFY(view.getContSizeX() <= view.width());
            // Six records on more lines than six.
            QVERIFY(view.getContSizeY() > 6 * 20);
        } else {
            QVERIFY(view.getContSizeX() > view.width());
        }
        // A narrower view wraps earlier only when the text wraps.
        const double height = view.getContSizeY();
        view.resize(120, 150);
        // Narrowing from 200 to 120 must make wrapped text higher and leave the other exactly as
        // it was, so a single comparison with the expected flag covers both rows.
        QCOMPARE(view.getContSizeY() > height, wraps);
    }

    void longLinesScrollSideways()
    {
        CCDDragTextImageView view;
        view.resize(200, 150);
        const QString title = QStringLiteral("A rather long song title that cannot fit in the view");
        view.setDataText(formatted(3, QStringLiteral("\n"), title), QStringLiteral("#NO.\t#SN\t(#SD)"),
                         QStringLiteral("\n"));
        // Painted before the wheel event as the reference; every comparison below sets a part of
        // this picture against the later one.
        const QImage before = view.grab().toImage();
        QWheelEvent sideways(QPointF(50, 50), view.mapToGlobal(QPointF(50, 50)), QPoint(), QPoint(-240, 0),
                             Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(&view, &sideways);
        const QImage after = view.grab().toImage();
        // The records moved 60 pixels to the left (a wheel step of 120 is 30); the hint stays.
        QVERIFY(hasInk(before, QRect(70, 8, 100, 40)));
        // What stood at x = 70 must now stand at x = 10, pixel for pixel, which also shows that
        // the shift is a whole number of pixels.
        QCOMPARE(after.copy(10, 8, 100, 40), before.copy(70, 8, 100, 40));
        // The same place must look different, which rules out a text so regular that it would
        // match itself without moving.
        QVERIFY(after.copy(70, 8, 100, 40) != before.copy(70, 8, 100, 40));
        // This strip near the bottom of the view, 150 high, holds the hint, which is not part of
        // what scrolls.
        QCOMPARE(after.copy(0, 128, 200, 14), before.copy(0, 128, 200, 14));
    }

    void dataImageViewDragsItsTag()
    {
        CCDDataImageView view;
        view.setTag(7);
        QPixmap picture(16, 10);
        picture.fill(Qt::red);
        view.setPixmap(picture);
        view.resize(16, 10);
        QList<ImportDrag> drags;
        view.setDragStarter([&drags](QWidget*, ImportDrag drag) { drags.append(drag); });
        // The press alone starts this drag. The text preview waits for a move instead, since a
        // press there may still become a click.
        QTest::mousePress(&view, Qt::LeftButton, {}, QPoint(4, 4));
        QCOMPARE(drags.size(), 1);
        std::unique_ptr<QMimeData> data(drags.first().data);
        // Only a reference travels on the pasteboard and not the picture; the tag set above comes
        // back from it as 7.
        QCOMPARE(data->formats(), QStringList{Types::mimeType(Types::DataReference)});
        QCOMPARE(ImportPasteboard::dataReference(*data), std::optional<qint64>(7));
        QCOMPARE(drags.first().image.size(), QSize(16, 10));
        // The picture hangs by its centre, 16 / 2 and 10 / 2, although the press was at (4, 4).
        QCOMPARE(drags.first().hotSpot, QPoint(8, 5));
    }
};

SW_TEST(TestDragTextImageView)
#include "tst_dragtextimageview.moc"
