// After the start-up function, every connection between the layers is in
// place: the archive reads each of its coded forms, the environment has its
// default font and its paper catalogue, the shared font manager is the text
// engine's, the custom text tags name the columns the formatter met last, and
// circle texts are edited in a sheet run through the dialog runner.
#include "DialogScript.h"
#include "TestSupport.h"
#include "app/PaperChooserHook.h"
#include "canvas/CCDDocView.h"
#include "foundation/ArchiveKeys.h"
#include "foundation/CAEnvironment.h"
#include "foundation/CDDArchive.h"
#include "foundation/CDDColor.h"
#include "foundation/CDDPicture.h"
#include "foundation/PaperFormatCatalogue.h"
#include "foundation/ui/CDDCircleTextEditor.h"
#include "import/ImportRecordFormatter.h"
#include "kernel/catalogues/CCDPaperFormat.h"
#include "kernel/components/CFTACircleText.h"
#include "platform/picture/Image.h"
#include "platform/text/AttributedString.h"
#include "platform/text/Font.h"
#include "platform/text/TextStorage.h"
#include "printing/RecentPaperFormats.h"
#include "printing/ui/CCDPaperSelectionController.h"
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

    // The environment offers first the papers last chosen for the media.
    void environmentOffersRecentPapers()
    {
        RecentPaperFormats::shared().add(QStringLiteral("Herma 4093"));
        const auto format = CAEnvironment::paperFormatWithDesignElementType(3, QString(), {}, QString(), 0);
        QVERIFY(format);
        QCOMPARE(format->idString(), QStringLiteral("Herma 4093"));
        RecentPaperFormats::shared().clear();
    }

    void sharedFontManagerIsTheTextEngines() { QVERIFY(CCDFontManager::shared()); }
    // The design-element commands reach the shared paper chooser.
    void paperChooserIsTheSharedOne()
    {
        PaperChooserHook* chooser = PaperChooserHook::shared();
        QVERIFY(chooser);
        chooser->setAddElements(false);
        chooser->setCurrentFormat(QStringLiteral("Avery L7676"), 3);
        QCOMPARE(chooser->getSelectedFormat(),
                 CCDPaperSelectionController::sharedPaperSelectionController().getSelectedFormat());
        QVERIFY(chooser->getSelectedFormat());
    }
    void customTagsNameTheFormattedColumns()
    {
        ImportRecordFormatter::formatList({QStringList{"Catalogue No", "Title"}}, "#00", "\n");
        QCOMPARE(CAEnvironment::labelForTextTagAttribute(CAEnvironment::firstCustomTextTag + 1),
                 QString("Title"));
        ImportRecordFormatter::setCustomFields({});
    }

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
