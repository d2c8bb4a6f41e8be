// After the start-up function, every connection between the layers is in
// place: the archive reads each of its coded forms, the environment has its
// default font and its paper catalogue, and the shared font manager is the
// text engine's.
#include "DialogScript.h"
#include "TestSupport.h"
#include "canvas/CCDDocView.h"
#include "foundation/ArchiveKeys.h"
#include "foundation/CAEnvironment.h"
#include "foundation/CDDArchive.h"
#include "foundation/CDDColor.h"
#include "foundation/CDDPicture.h"
#include "foundation/PaperFormatCatalogue.h"
#include "foundation/ui/CDDCircleTextEditor.h"
#include "kernel/components/CFTACircleText.h"
#include "platform/Image.h"
#include "platform/text/AttributedString.h"
#include "platform/text/Font.h"
#include "platform/text/TextStorage.h"
#include "text/CCDFontManager.h"

#include <QBuffer>
#include <QImage>

namespace {
QByteArray pngBytes(QSize size)
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "png");
    return bytes;
}
} // namespace

class TestServices : public QObject
{
    Q_OBJECT
private slots:
    void archiveReadsEveryCodedForm()
    {
        CDDArchive archive(true);
        QVERIFY(archive.SetData(ArchiveKey::Color, CDDColor(0.25f, 0.5f, 0.75f, 1)));
        QVERIFY(archive.SetData(ArchiveKey::Font, sw::Font(QStringLiteral("DejaVuSans-Bold"), 14)));
        QVERIFY(archive.SetData(ArchiveKey::TextStorage2, sw::AttributedString(QStringLiteral("Side A"))));
        CDDPicture picture(sw::Image::fromData(pngBytes(QSize(8, 4))));
        QVERIFY(picture.hasImage());
        QVERIFY(archive.SetData(ArchiveKey::Picture, picture));

        CDDColor color;
        QVERIFY(archive.GetData(ArchiveKey::Color, color));
        QCOMPARE(color, CDDColor(0.25f, 0.5f, 0.75f, 1));
        sw::Font font;
        QVERIFY(archive.GetData(ArchiveKey::Font, font));
        QCOMPARE(font, sw::Font(QStringLiteral("DejaVuSans-Bold"), 14));
        sw::TextStorage text;
        QVERIFY(archive.GetData(ArchiveKey::TextStorage2, text));
        QCOMPARE(text.string(), QStringLiteral("Side A"));
        CDDPicture readBack;
        QVERIFY(archive.GetData(ArchiveKey::Picture, readBack));
        QVERIFY(readBack.hasImage());
        QCOMPARE(readBack.getData()->pixelSize(), QSize(8, 4));
    }

    void environmentHasItsFontAndPaperCatalogue()
    {
        QVERIFY(CAEnvironment::defaultFont().isValid());
        const sw::PaperFormatCatalogue* catalogue = CAEnvironment::paperFormatCatalogue();
        QVERIFY(catalogue);
        QVERIFY(catalogue->firstFormat());
    }

    void sharedFontManagerIsTheTextEngines() { QVERIFY(CCDFontManager::shared()); }

    void circleTextSheetRunsThroughTheDialogRunner()
    {
        QWidget window;
        auto* canvas = new CCDDocView(&window);
        CFTACircleText circle;
        DialogScript script;
        QDialog* ran = nullptr;
        script.drive(QStringLiteral("CircleTextEditor"), [&](QDialog* dialog) {
            ran = dialog;
            return int(CDDCircleTextEditor::kReturnOk);
        });
        circle.startEditText(nullptr, canvas);
        QVERIFY(script.finished());
        QVERIFY(qobject_cast<CDDCircleTextEditor*>(ran));
        circle.endEditText(nullptr);
    }
};

SW_TEST(TestServices)
#include "tst_services.moc"
