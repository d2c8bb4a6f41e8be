// What an output tells the user of its pictures from outside is what it will
// be drawn with: a picture read from its backup in place of its own file,
// which its reader refused, is drawn and not named.
#include "HeldHelper.h"
#include "TestSupport.h"
#include "platform/picture/Image.h"
#include "platform/picture/PictureCache.h"
#include "platform/picture/PictureOutput.h"
#include "platform/picture/PictureWork.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QTemporaryDir>

#include <chrono>
#include <thread>
#include <vector>

namespace {

QByteArray pictureBytes(const QString& said)
{
    static int made = 0;
    return QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"30\" height=\"20\"><rect "
                          "width=\"30\" height=\"20\" fill=\"red\"/><!-- %1 %2 %3 --></svg>")
        .arg(said)
        .arg(++made)
        .arg(QCoreApplication::applicationPid())
        .toUtf8();
}

QColor middleOf(const QImage& image)
{
    return image.pixelColor(image.width() / 2, image.height() / 2);
}

bool isRed(const QColor& colour)
{
    return colour.red() > 200 && colour.green() < 60 && colour.blue() < 60;
}

// A reader that refuses bytes that say "damaged", and draws the others red.
sw::PictureProtocol::Reply refusingTheDamaged(const sw::PictureProtocol::Request& request)
{
    if (request.op != sw::PictureProtocol::Op::Open || !request.bytes.contains("damaged"))
        return sw::test::redPicture(request);
    sw::PictureProtocol::Reply reply;
    reply.reason = QStringLiteral("the SVG picture cannot be read: it holds no drawing");
    return reply;
}

// The picture over the whole of an image of these pixels, made as an output is.
sw::PictureOutput::Outcome madeWith(const sw::Image& picture, QImage* image, const QSize& page)
{
    const auto over = [&picture, page](QPainter& painter) {
        picture.draw(painter, QRectF(QPointF(0, 0), QSizeF(page)));
    };
    *image = QImage(page, QImage::Format_ARGB32_Premultiplied);
    image->fill(Qt::white);
    return sw::PictureOutput::drawOnto(*image, over, QStringLiteral("the test")).outcome();
}

QString namesOf(const std::vector<sw::PictureOutput::LeftOut>& named)
{
    QStringList names;
    for (const sw::PictureOutput::LeftOut& left : named)
        names << left.picture + QStringLiteral(": ") + left.why;
    return names.join(u'\n');
}

} // namespace

class TestPictureOutput : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    std::vector<sw::PictureOutput::LeftOut> m_named;

private slots:
    void init()
    {
        QVERIFY(m_dir.isValid());
        sw::PictureCache::useFolder(m_dir.filePath(QStringLiteral("cache")));
        sw::PictureCache::clear();
        m_named.clear();
        sw::PictureOutput::setConfirmation(
            [this](const std::vector<sw::PictureOutput::LeftOut>& leftOut, const QString&) {
                m_named = leftOut;
                return true;
            });
    }
    void cleanup()
    {
        sw::PictureOutput::setConfirmation({});
        sw::PictureWork::setWaiter({});
    }
    void cleanupTestCase() { sw::PictureCache::useFolder(QString()); }

    // Its own file refused (the alert named it "cannot be read" though the backup's was drawn),
    // in the output's wait or before it.
    void aPictureReadFromItsBackupIsNotNamed_data()
    {
        QTest::addColumn<bool>("refusedBefore");
        QTest::newRow("its own file refused in the output's wait") << false;
        QTest::newRow("its own file refused before the output") << true;
    }
    void aPictureReadFromItsBackupIsNotNamed()
    {
        QFETCH(bool, refusedBefore);
        const sw::test::AsTheWindow window;
        // Its own file read once a wait has begun: in the output's, refused there.
        sw::test::HeldHelper helper(&refusingTheDamaged);
        sw::PictureWork::setWaiter([&helper](const sw::PictureWork::Wait& wait) {
            helper.release();
            while (!wait.done())
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            return true;
        });
        // As a document reads its picture: its own file's bytes, the backup's file to fall back on.
        const QString folder = m_dir.filePath(QString::fromUtf8(QTest::currentDataTag()));
        const QString own = folder + QStringLiteral("/Cover.slvdoc/art.svg");
        const QString backup = folder + QStringLiteral("/Cover~.slvdoc/art.svg");
        const QByteArray whole = pictureBytes(QStringLiteral("whole"));
        QVERIFY(QDir().mkpath(QFileInfo(backup).path()));
        QFile file(backup);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(whole) == whole.size());
        file.close();
        const std::shared_ptr<sw::Image> picture =
            sw::Image::fromDataSoon(pictureBytes(QStringLiteral("damaged")), nullptr, own);
        QVERIFY(picture);
        picture->setFallbackFile(backup);
        if (refusedBefore)
            QVERIFY(picture->waitForLook(QStringLiteral("Reading the picture")));

        QImage made;
        QCOMPARE(int(madeWith(*picture, &made, QSize(300, 200))), int(sw::PictureOutput::Outcome::Ready));
        QVERIFY2(m_named.empty(), qPrintable(namesOf(m_named)));
        QVERIFY(picture->isValid());
        QVERIFY2(isRed(middleOf(made)), qPrintable(middleOf(made).name()));
    }
};

SW_TEST(TestPictureOutput)
#include "tst_pictureoutput.moc"
