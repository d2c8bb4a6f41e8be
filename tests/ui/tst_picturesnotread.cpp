// A document window whose pictures from outside were not all read (Stop in
// its strip, its budget of work spent): no picture on its canvas is blank
// (each shows its drawing or its stand-in, a light frame for one not read),
// and its strip says how many were not read, a count a zoom leaves as it is:
// new drawings of pictures read are not their reading.
#include "DocumentAppTesting.h"
#include "HeldHelper.h"
#include "PictureWaitTesting.h"
#include "TestSupport.h"
#include "app/PictureProgress.h"
#include "canvas/CCDDocView.h"
#include "platform/picture/PictureHelper.h"

#include <QLabel>
#include <QProgressBar>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QToolButton>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <vector>

namespace {

// Drawings asked of the picture helper wait while it is closed.
class DrawingGate
{
public:
    void close()
    {
        const std::lock_guard lock(m_mutex);
        m_closed = true;
    }
    void open()
    {
        {
            const std::lock_guard lock(m_mutex);
            m_closed = false;
        }
        m_changed.notify_all();
    }
    void pass()
    {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [this] { return !m_closed; });
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_closed = false;
};

struct Placed
{
    std::shared_ptr<sw::Image> image;
    QRectF rect;
};

} // namespace

class TestPicturesNotRead : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    apptest::WindowTestEnvironment m_env;

private slots:
    void init() { m_env.start({}); }
    void cleanup() { m_env.stop(); }

    void noBlankPictureAndATrueCount_data()
    {
        QTest::addColumn<bool>("stop");
        QTest::addColumn<bool>("budgetSpent");
        QTest::newRow("Stop in the strip") << true << false;
        QTest::newRow("the budget spent") << false << true;
        QTest::newRow("Stop, then the budget spent and the pictures needed") << true << true;
    }
    void noBlankPictureAndATrueCount()
    {
        QFETCH(bool, stop);
        QFETCH(bool, budgetSpent);
        CCDMainWindowController* window = m_env.openWindow();
        QVERIFY(window);
        CCDDocument& document = *window->document();
        CCDDocView* canvas = window->canvas();
        auto* strip = window->window()->findChild<sw::PictureProgress*>();
        QVERIFY(canvas && strip);
        auto* label = strip->findChild<QLabel*>();
        auto* stopButton = strip->findChild<QToolButton*>();
        QVERIFY(label && stopButton);

        DrawingGate gate;
        sw::test::HeldHelper helper([&gate](const sw::PictureProtocol::Request& request) {
            if (request.op == sw::PictureProtocol::Op::Rasterize)
                gate.pass();
            return sw::test::redPicture(request);
        });
        // Drawings held at the end are let go before the helper waits for the pictures' work to end.
        const auto opened = qScopeGuard([&gate] { gate.open(); });

        // Three columns of pictures on the paper's ring below its centre, clear of the hole.
        const double cx = document.ftDocument()->getDocumentSizeX() / 2;
        const double cy = document.ftDocument()->getDocumentSizeY() / 2;
        const QString folder = m_dir.filePath(QString::fromUtf8(QTest::currentDataTag()));
        std::vector<Placed> pictures;
        const auto place = [&] {
            const int at = int(pictures.size());
            const QRectF rect(cx - 51 + 36 * (at % 3), cy + 70 + 26 * (at / 3), 30, 20);
            const QString path = picturewait::freshPicture(folder, QStringLiteral("%1.svg").arg(at));
            pictures.push_back({picturewait::addPicture(document, path, rect), rect});
            return pictures.back().image != nullptr;
        };

        // Two pictures read and drawn before.
        const int read = 2;
        for (int i = 0; i < read; ++i)
            QVERIFY(place());
        // Each let go once it is held (a request counts as opened a moment before it is held).
        const auto readBefore = [&] {
            helper.releaseHeld();
            return pictures[0].image->decided() && pictures[1].image->decided();
        };
        QTRY_VERIFY_WITH_TIMEOUT(readBefore(), 20000);
        QCOMPARE(helper.opened(), read);
        canvas->grab();
        QTRY_COMPARE_WITH_TIMEOUT(sw::PictureWork::pending(), 0, 20000);

        // Then more than the helpers read at once: those beyond are never asked of them.
        const int threads = sw::PictureHelper::count();
        const int notRead = 3;
        for (int i = 0; i < threads + notRead; ++i)
            QVERIFY(place());
        QTRY_COMPARE_WITH_TIMEOUT(helper.opened(), read + threads, 20000);
        QTRY_COMPARE_WITH_TIMEOUT(label->text(),
                                  QStringLiteral("Reading %1 pictures…").arg(threads + notRead), 20000);
        QVERIFY(strip->isVisible());

        const std::shared_ptr<sw::PictureBudget>& budget = document.pictureBudget();
        if (stop)
            QTest::mouseClick(stopButton, Qt::LeftButton);
        if (budgetSpent)
            budget->spend(1e9);
        // What the helpers were reading is read.
        helper.release();
        QTRY_COMPARE_WITH_TIMEOUT(sw::PictureWork::pending(), 0, 20000);
        if (stop && budgetSpent) {
            // A command needs them: not read all the same.
            for (const Placed& picture : pictures)
                QVERIFY(picture.image->waitForLook(QStringLiteral("Reading the picture")));
        }
        const QString notReadLine = QStringLiteral("%1 pictures not read").arg(notRead);
        QTRY_COMPARE_WITH_TIMEOUT(label->text(), notReadLine, 20000);
        QVERIFY(strip->isVisible());
        QVERIFY(!stopButton->isVisible());

        const auto noneBlank = [&] {
            const QImage painted = canvas->grab().toImage();
            const auto at = [&](const QPointF& point) {
                const QPointF p = canvas->pointToWidget().map(point) * painted.devicePixelRatio();
                return painted.pixelColor(int(p.x()), int(p.y()));
            };
            const QColor paper = at(QPointF(cx, cy - 100));
            for (const Placed& picture : pictures)
                if (at(picture.rect.center()) == paper)
                    return false;
            return true;
        };
        QVERIFY(noneBlank());

        // A zoom asks new drawings of the pictures read (held here): they are not being read again.
        gate.close();
        canvas->zoomIn(nullptr);
        QVERIFY(noneBlank());
        // Longer than the strip waits before it says a reading is under way.
        QTest::qWait(1500);
        QCOMPARE(label->text(), notReadLine);
        QVERIFY(!stopButton->isVisible());
        gate.open();
        QTRY_COMPARE_WITH_TIMEOUT(sw::PictureWork::pending(), 0, 20000);
        QVERIFY(noneBlank());

        if (!budgetSpent) {
            // Read once a command needs them: nothing is left to say.
            for (const Placed& picture : pictures)
                QVERIFY(picture.image->waitForLook(QStringLiteral("Reading the picture")));
            QTRY_VERIFY_WITH_TIMEOUT(!strip->isVisible(), 20000);
        } else {
            QCOMPARE(label->text(), notReadLine);
        }
    }
};

SW_TEST(TestPicturesNotRead)
#include "tst_picturesnotread.moc"
