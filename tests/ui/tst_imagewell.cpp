// The image well: what a drop carries and shows, and the click that chooses it.
#include "TestSupport.h"
#include "platform/PasteboardTypes.h"
#include "platform/picture/Image.h"
#include "platform/picture/ImageRegistry.h"
#include "views/CCDImageView.h"

#include <QBuffer>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Each caller picks its own grey, so pictures differ in content. PNG data made this way carries no
// name, so an image read from it starts out unnamed.
QByteArray png(int grey)
{
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(QColor(grey, grey, grey));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

QString mime(const QString& type)
{
    return sw::PasteboardTypes::mimeType(type);
}

} // namespace

class TestImageWell : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_file;
    // These two are registered under their names in initTestCase() and held here for the whole
    // run, so drops can find them by name in later tests.
    std::shared_ptr<sw::Image> m_fullSize;
    std::shared_ptr<sw::Image> m_web;

private slots:
    void initTestCase()
    {
        // initTestCase() runs before the data functions, so drops_data() can already put this path
        // into its rows.
        m_file = m_dir.filePath(QStringLiteral("pic.png"));
        QFile file(m_file);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(png(40));
        file.close();
        m_fullSize = sw::Image::fromData(png(60));
        QVERIFY(m_fullSize->setName(QStringLiteral("FULLSIZE_star")));
        m_web = sw::Image::fromData(png(80));
        QVERIFY(m_web->setName(QStringLiteral("PREFIX_URL_LOADED a b")));
    }

    void drops_data()
    {
        QTest::addColumn<QString>("named");
        QTest::addColumn<bool>("withImage");
        QTest::addColumn<QString>("reference");
        QTest::addColumn<bool>("changes");
        QTest::addColumn<QString>("carried"); // name of the carried picture; "-": none; "": unnamed
        QTest::addColumn<bool>("shared");     // the registered picture itself

        QTest::newRow("full size registered")
            << "FULLSIZE_star" << false << "" << true << "FULLSIZE_star" << true;
        // An unknown full-size name still counts as a change and leaves nothing carried, whereas
        // the missing file below is refused and the old picture stays.
        QTest::newRow("full size unknown") << "FULLSIZE_none" << false << "" << true << "-" << false;
        QTest::newRow("file") << QString("PREFIX_FILE" + m_file) << false << "" << true
                              << QString("PREFIX_FILE" + m_file) << false;
        QTest::newRow("missing file") << "PREFIX_FILE/no/such.png" << false << "" << false << "old" << false;
        // The registered web picture is not handed on itself; the well carries an unnamed copy.
        QTest::newRow("web picture copied") << "PREFIX_URL_LOADED a b" << false << "" << true << "" << false;
        QTest::newRow("web unknown") << "PREFIX_URL_NEED_LOAD x y" << false << "" << true << "-" << false;
        QTest::newRow("library name unknown") << "no such clip" << false << "" << false << "old" << false;
        // The picture comes from the image data and its name from the reference. The path need not
        // exist, since only its text is used.
        QTest::newRow("image with reference")
            << "" << true << "/pics/d.png" << true << "PREFIX_FILE/pics/d.png" << false;
        QTest::newRow("image alone") << "" << true << "" << true << "" << false;
        // A reference without image data is not enough; the drop is refused.
        QTest::newRow("nothing") << "" << false << "/pics/e.png" << false << "old" << false;
    }

    void drops()
    {
        QFETCH(QString, named);
        QFETCH(bool, withImage);
        QFETCH(QString, reference);
        QFETCH(bool, changes);
        QFETCH(QString, carried);
        QFETCH(bool, shared);

        CCDImageView well;
        const std::shared_ptr<sw::Image> old = sw::Image::fromData(png(10));
        well.setMaskImage(old);
        well.setImage(old);
        // The well's own copy is remembered, because a refused drop must leave this very object in
        // place, not an equal one.
        const std::shared_ptr<sw::Image> oldCarried = well.maskImage();
        QVERIFY(oldCarried && oldCarried != old); // an unnamed picture is carried as a copy
        // Counted to show that a taken drop tells the receivers once and a refused one not at all.
        int actions = 0;
        connect(&well, &CCDImageView::action, this, [&actions] { ++actions; });

        QMimeData data;
        if (!named.isEmpty())
            data.setData(mime(sw::PasteboardTypes::NamedImage), named.toUtf8());
        if (withImage)
            data.setData(QStringLiteral("image/png"), png(120));
        if (!reference.isEmpty())
            data.setData(mime(sw::PasteboardTypes::DataReference), reference.toUtf8());
        // The events hold only a pointer to the data, which therefore has to outlive both of them.
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&well, &enter);
        QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        // Set to ignored beforehand, so that acceptance can only come from handling the drop.
        drop.ignore();
        QCoreApplication::sendEvent(&well, &drop);

        QCOMPARE(drop.isAccepted(), changes);
        QCOMPARE(actions, changes ? 1 : 0);
        if (carried == QStringLiteral("old")) {
            QCOMPARE(well.maskImage(), oldCarried);
            QCOMPARE(well.image(), old);
            return;
        }
        if (carried == QStringLiteral("-")) {
            QVERIFY(!well.maskImage());
            return;
        }
        QVERIFY(well.maskImage());
        QCOMPARE(well.maskImage()->name(), carried);
        // An equal name is not enough here; it must be the registered object, by pointer.
        if (shared)
            QCOMPARE(well.maskImage(), m_fullSize);
        QVERIFY(well.image());
        // Holds for all rows that carry a picture, and matters for the web one, where the copy
        // must be a different object.
        QVERIFY(well.maskImage() != m_web);
    }

    void replacingARegisteredPictureKeepsIt()
    {
        CCDImageView well;
        well.setMaskImage(m_fullSize);
        QCOMPARE(well.maskImage(), m_fullSize);
        // Null does not clear a registered picture, though it does clear the unregistered one at
        // the end of this test.
        well.setMaskImage(nullptr);
        QCOMPARE(well.maskImage(), m_fullSize); // a registered picture stays carried
        // Another picture does take its place, and as an unnamed one it is carried as a copy.
        well.setMaskImage(sw::Image::fromData(png(5)));
        QVERIFY(well.maskImage() != m_fullSize);
        // Being replaced in the well must not remove the picture from the registry, where later
        // drops look for it.
        QCOMPARE(sw::ImageRegistry::registeredImage(QStringLiteral("FULLSIZE_star")), m_fullSize);
        well.setMaskImage(nullptr);
        QVERIFY(!well.maskImage());
    }

    // A drop naming a picture that cannot be found must not hand on the
    // registered picture the well still carries.
    void aDropNamingAMissingPictureCarriesNone()
    {
        CCDImageView well;
        // Since setting null leaves a registered picture in place, starting from one shows that
        // the drop really clears it.
        well.setMaskImage(m_fullSize);
        QSignalSpy actions(&well, &CCDImageView::action);
        QMimeData data;
        data.setData(sw::PasteboardTypes::mimeType(sw::PasteboardTypes::NamedImage), "FULLSIZE_missing");
        QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&well, &enter);
        QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&well, &drop);
        // The action is sent although nothing is carried, so receivers have to expect a null
        // maskImage().
        QCOMPARE(actions.count(), 1);
        QVERIFY(!well.maskImage());
    }

    void clicks_data()
    {
        QTest::addColumn<bool>("withImage");
        QTest::addColumn<QPoint>("release");
        QTest::addColumn<int>("state");
        QTest::newRow("empty well") << false << QPoint(30, 30) << 0;
        QTest::newRow("picture") << true << QPoint(30, 30) << 1;
        // The point is outside the 60 x 60 well, so the click is given up and the state stays 0.
        QTest::newRow("released outside") << true << QPoint(200, 200) << 0;
    }

    void clicks()
    {
        QFETCH(bool, withImage);
        QFETCH(QPoint, release);
        QFETCH(int, state);
        CCDImageView well;
        well.resize(60, 60);
        if (withImage)
            well.setImage(sw::Image::fromData(png(30)));
        // Press and release are sent apart because their positions may differ.
        QTest::mousePress(&well, Qt::LeftButton, {}, QPoint(30, 30));
        QTest::mouseRelease(&well, Qt::LeftButton, {}, release);
        QCOMPARE(well.cell().state(), state);
        // The on state draws its ring around the picture.
        const QImage shown = well.grab().toImage();
        // Turned off and drawn again, the well looks different only if it was on before; in the
        // rows with state 0 both drawings must be the same.
        well.cell().setState(0);
        QCOMPARE(well.grab().toImage() != shown, state == 1);
    }
};

SW_TEST(TestImageWell)
#include "tst_imagewell.moc"
