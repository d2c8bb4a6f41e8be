// The link strip under the page: which selected component's web address it
// shows, which canvas it listens to, and which addresses are links.
#include "TestSupport.h"
#include "inspector/CInternetView.h"
#include "inspector/CLinkTextView.h"
#include "kernel/components/CFTComponent.h"
#include "platform/NotificationCenter.h"
#include "platform/Workspace.h"

#include <QMouseEvent>

namespace {

// The strip reacts only when this exact name is posted with its own canvas object as the sender.
const QString kChangeSelection = QStringLiteral("Change Selection Notification");

// Takes its address once, at construction. Built without one it answers an empty QUrl, which is
// how the tests make a shape that has no web address.
class WebComponent : public CFTComponent
{
public:
    explicit WebComponent(const QString& address = QString()) : m_address(address) {}
    QUrl getWebSiteURL() const override { return m_address.isEmpty() ? QUrl() : QUrl(m_address); }

private:
    QString m_address;
};

// A canvas as the strip sees it: an object that posts its selection changes.
struct LinkStubCanvas
{
    QObject object;
    std::vector<CFTComponent*> selection;
    // The selection is stored before the post because the view reads it back through the callback
    // given to setDocView while the notification is being delivered. Posted first, the view would
    // see the previous selection.
    void select(std::vector<CFTComponent*> components)
    {
        selection = std::move(components);
        sw::NotificationCenter::defaultCenter().post(kChangeSelection, &object);
    }
};

} // namespace

class TestLinkView : public QObject
{
    Q_OBJECT

    QList<QUrl> m_opened;

private slots:
    void init()
    {
        m_opened.clear();
        // Clicked addresses are recorded here instead of reaching a browser. The handler captures
        // this object, so cleanup takes it out after each test.
        sw::Workspace::setHandler([this](const QUrl& url) {
            m_opened << url;
            return true;
        });
    }
    void cleanup() { sw::Workspace::setHandler({}); }

    void followsTheSelectionOfItsCanvas()
    {
        // The canvases are declared before the view, so the view is destroyed while the canvas its
        // callback refers to still exists.
        LinkStubCanvas canvas, other;
        CInternetView view;
        QCOMPARE(view.tag(), 113);
        view.setDocView(&canvas.object, [&] { return canvas.selection; });
        WebComponent first(QStringLiteral("https://pictures.example/a")),
            second(QStringLiteral("https://pictures.example/b")), shape;

        canvas.select({&first});
        QCOMPARE(view.urlField()->text(), QStringLiteral("https://pictures.example/a"));
        // A shape after a web picture leaves the address showing.
        canvas.select({&shape});
        QCOMPARE(view.url(), QUrl(QStringLiteral("https://pictures.example/a")));
        // Two web pictures: the one selected first.
        canvas.select({&shape, &second, &first});
        QCOMPARE(view.url(), QUrl(QStringLiteral("https://pictures.example/b")));
        // The same picture again rebuilds nothing.
        view.urlField()->setAddress(QUrl(QStringLiteral("https://marker.example/")));
        canvas.select({&second});
        QCOMPARE(view.urlField()->text(), QStringLiteral("https://marker.example/"));
        // Another canvas's selection is not this strip's.
        WebComponent elsewhere(QStringLiteral("https://other.example/"));
        other.selection = {&elsewhere};
        sw::NotificationCenter::defaultCenter().post(kChangeSelection, &other.object);
        // The view's own address is still /b although its field shows the marker.
        QCOMPARE(view.url(), QUrl(QStringLiteral("https://pictures.example/b")));
    }

    void addressesShownAsText_data()
    {
        QTest::addColumn<QString>("address");
        // Only http and https addresses are clickable, even with quotes or tags in them. The
        // others still appear, as plain text.
        QTest::addColumn<bool>("clickable");
        QTest::newRow("https") << "https://pictures.example/cat.html" << true;
        QTest::newRow("http with query") << "http://pictures.example/?q=a&b=c" << true;
        QTest::newRow("quotes") << "http://pictures.example/\"onmouseover=\"x" << true;
        QTest::newRow("markup") << "http://pictures.example/<b>bold</b>" << true;
        QTest::newRow("quotes and markup") << "http://pictures.example/<b>\"x\"</b>" << true;
        QTest::newRow("javascript") << "javascript:alert(1)" << false;
        QTest::newRow("file") << "file:///etc/passwd" << false;
        QTest::newRow("no scheme") << "pictures.example/page" << false;
    }
    void addressesShownAsText()
    {
        QFETCH(QString, address);
        QFETCH(bool, clickable);
        LinkStubCanvas canvas;
        CInternetView view;
        view.resize(600, view.height());
        view.setDocView(&canvas.object, [&] { return canvas.selection; });
        WebComponent picture(address);
        canvas.select({&picture});
        CLinkTextView* field = view.urlField();
        // As given, not percent-encoded.
        QCOMPARE(field->text(), address);
        QCOMPARE(field->isClickable(), clickable);

        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        // The pointer goes to the middle of the drawn text, since the field may be wider than its
        // address.
        const QPoint onText = field->textRect().center();
        QTest::mouseMove(field, onText);
        // Qt reports BitmapCursor for a cursor made from a picture, which tells the link cursor
        // from the standard shapes.
        QCOMPARE(field->cursor().shape() == Qt::BitmapCursor, clickable);
        if (clickable)
            QCOMPARE(field->cursor().hotSpot(), QPoint(3, 0));
        QTest::mouseClick(field, Qt::LeftButton, {}, onText);
        // An address that is no link must leave the list empty after the same click.
        QCOMPARE(m_opened, clickable ? QList<QUrl>{QUrl(address)} : QList<QUrl>{});
    }
};

SW_TEST(TestLinkView)
#include "tst_linkview.moc"
