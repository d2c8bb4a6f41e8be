// Keeping is not drawing: a picture from outside that is not drawn (damaged,
// stopped in its document's strip, its document's work spent) is still the
// user's. A flat file and a package keep it as it came, byte for byte, also
// when its file is gone since, and the file reopens with it, drawn as it was
// before it was stopped or its work spent.
#include "DocumentTesting.h"
#include "HeldPictureThreads.h"
#include "PictureTestSupport.h"
#include "TestSupport.h"
#include "document/CCDDocument.h"
#include "platform/Defaults.h"
#include "platform/picture/PictureBudget.h"
#include "platform/picture/PictureHelper.h"
#include "platform/picture/PictureWork.h"

#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>

using namespace documenttest;

namespace {

enum class NotDrawn { Damaged, StoppedInTheStrip, BudgetSpent, SavesWaitStopped };

// 30 x 20 points, told apart from the other rows' by its colour.
QByteArray keptSvg(int colour)
{
    return QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"30\" height=\"20\">"
                          "<rect width=\"30\" height=\"20\" fill=\"#%1\"/></svg>")
        .arg(colour, 6, 16, QLatin1Char('0'))
        .toUtf8();
}

QByteArray keptPdf(int colour)
{
    return picturetest::pdf(30, 20, [colour](QPainter& painter) {
        painter.fillRect(QRectF(0, 0, 30, 20), QColor::fromRgb(QRgb(colour)));
    });
}

QByteArray picturesBytes(const QString& kind, bool damaged, int colour)
{
    if (!damaged)
        return kind == QLatin1String("svg") ? keptSvg(colour) : keptPdf(colour);
    // Told for their kind by their first bytes, and no picture.
    const QByteArray tag = QByteArray::number(colour);
    return kind == QLatin1String("svg")
               ? "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"30\" height=\"20\"><rect " + tag
               : "%PDF-1.4\n%" + tag + "\n1 0 obj << /Type /Catalog";
}

// The one picture of the reopened document's first element; a package's read from its file.
std::shared_ptr<sw::Image> reopenedPicture(CCDDocument& document)
{
    for (CFTComponent* component : document.designByIndex(0)->GetComponents(0, false))
        if (auto* picture = dynamic_cast<CFTPicture*>(component)) {
            CDDPicture* data = picture->getData();
            if (!data->getData() && !data->getDataRef().isEmpty())
                data->setData(CDDPicture::getDataFromRef(data->getDataRef()));
            return data->getData();
        }
    return nullptr;
}

} // namespace

Q_DECLARE_METATYPE(NotDrawn)

class TestKeptPictures : public QObject
{
    Q_OBJECT
private slots:
    void init() { sw::Defaults::standard().removeObjectForKey(QStringLiteral("FTSaveAsFile")); }

    void keptAsItCame_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<NotDrawn>("why");
        QTest::addColumn<bool>("fileGone"); // removed before the save
        QTest::addColumn<bool>("flat");
        QTest::addColumn<bool>("asPdf"); // read again for the flat file, which keeps an SVG as its PDF
        struct Row
        {
            const char* name;
            const char* kind;
            NotDrawn why;
            bool fileGone = false;
            bool asPdfWhenFlat = false;
        };
        const Row rows[] = {
            {"damaged SVG", "svg", NotDrawn::Damaged},
            {"damaged PDF", "pdf", NotDrawn::Damaged},
            {"damaged SVG, its file gone since", "svg", NotDrawn::Damaged, true},
            {"SVG stopped in the strip", "svg", NotDrawn::StoppedInTheStrip, false, true},
            {"PDF stopped in the strip", "pdf", NotDrawn::StoppedInTheStrip},
            {"SVG, its document's work spent", "svg", NotDrawn::BudgetSpent},
            {"PDF, its document's work spent", "pdf", NotDrawn::BudgetSpent},
            {"SVG, its document's work spent, its file gone since", "svg", NotDrawn::BudgetSpent, true},
        };
        for (const bool flat : {true, false})
            for (const Row& row : rows)
                QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(
                    QLatin1String(flat ? "flat" : "package"), QLatin1String(row.name))))
                    << QString::fromLatin1(row.kind) << row.why << row.fileGone << flat
                    << (flat && row.asPdfWhenFlat);
        // A package keeps the file as it is: only a flat file's save waits for a PDF.
        QTest::newRow("flat, SVG whose PDF the save's wait was stopped for")
            << "svg" << NotDrawn::SavesWaitStopped << false << true << false;
    }
    void keptAsItCame()
    {
        QFETCH(QString, kind);
        QFETCH(NotDrawn, why);
        QFETCH(bool, fileGone);
        QFETCH(bool, flat);
        QFETCH(bool, asPdf);
        static int colour = 0x204000;
        const QByteArray bytes = picturesBytes(kind, why == NotDrawn::Damaged, ++colour);
        const sw::test::AsTheWindow window;
        QTemporaryDir folder;
        const QString file = folder.filePath(QStringLiteral("picture.") + kind);
        {
            QFile out(file);
            QVERIFY(out.open(QIODevice::WriteOnly) && out.write(bytes) == bytes.size());
        }
        CCDDocument document;
        const std::shared_ptr<sw::PictureBudget>& budget = document.pictureBudget();
        if (why == NotDrawn::BudgetSpent)
            budget->spend(1e9);
        CFTPicture* component = nullptr;
        {
            const std::unique_ptr<sw::test::HeldPictureThreads> busy(
                why == NotDrawn::StoppedInTheStrip ? new sw::test::HeldPictureThreads : nullptr);
            {
                const sw::PictureBudget::Scope reading(budget);
                component = pictureOf(file);
            }
            document.ftDocument()->AddObject(component, 0, false);
            if (busy) {
                QCOMPARE(budget->unread(), 1);
                budget->stopReading();
                busy->release();
                QTRY_COMPARE_WITH_TIMEOUT(budget->unread(), 0, 20000);
            }
        }
        const std::shared_ptr<sw::Image> image = component->getData()->getData();
        QVERIFY(image);
        switch (why) {
        case NotDrawn::Damaged:
            QVERIFY(image->waitForLook(QStringLiteral("Reading the picture")));
            QCOMPARE(int(image->refusalCause()), int(sw::PictureRefusal::Unreadable));
            break;
        case NotDrawn::StoppedInTheStrip:
            QVERIFY(!image->decided());
            break;
        case NotDrawn::BudgetSpent:
            QVERIFY(image->waitForLook(QStringLiteral("Reading the picture")));
            QCOMPARE(int(image->refusalCause()), int(sw::PictureRefusal::Budget));
            break;
        case NotDrawn::SavesWaitStopped:
            QVERIFY(image->waitForLook(QStringLiteral("Reading the picture")));
            QVERIFY(image->isValid());
            // As the window's sheet does when Stop is pressed at once.
            sw::PictureWork::setWaiter([](const sw::PictureWork::Wait&) { return false; });
            break;
        }
        const auto plainly = qScopeGuard([] { sw::PictureWork::setWaiter({}); });
        if (fileGone)
            QVERIFY(QFile::remove(file));

        sw::Defaults::standard().setBool(flat, QStringLiteral("FTSaveAsFile"));
        const QString path = folder.filePath(QStringLiteral("kept.slvdoc"));
        QVERIFY2(document.writeToPath(path), qPrintable(document.lastError()));
        sw::PictureWork::setWaiter({});

        CCDDocument reopened;
        QVERIFY2(reopened.readFromPath(path), qPrintable(reopened.lastError()));
        const std::shared_ptr<sw::Image> kept = reopenedPicture(reopened);
        QVERIFY(kept);
        QVERIFY(kept->waitForLook(QStringLiteral("Reading the picture")));
        if (asPdf)
            QCOMPARE(int(kept->kind()), int(sw::ImageKind::Pdf));
        else
            QCOMPARE(kept->encodedData(), bytes);
        if (why == NotDrawn::Damaged) {
            QCOMPARE(int(kept->refusalCause()), int(sw::PictureRefusal::Unreadable));
        } else {
            // Read again for its new document, which has work to spare.
            QCOMPARE(int(kept->refusalCause()), int(sw::PictureRefusal::None));
            QCOMPARE(kept->size(), QSizeF(30, 20));
        }
    }
};

SW_TEST(TestKeptPictures)
#include "tst_keptpictures.moc"
