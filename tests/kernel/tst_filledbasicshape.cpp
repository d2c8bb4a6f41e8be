// The filled basic shape: the fill part taken from a template, the picture
// settings passed to the fill picture, drawing a picture clipped to the
// outline under the outline, and "FT Picture" through flat and package
// archives, crafted ones included.
#include "ComponentTesting.h"
#include "TestSupport.h"
#include "foundation/ArchiveKeys.h"
#include "kernel/components/CFTDefComponentBox.h"
#include "kernel/components/CFTFilledBasicShape.h"
#include "platform/picture/Image.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <memory>

using componenttest::reading;
using componenttest::rendered;
using componenttest::written;

namespace {

// Builds a one-colour image of the given pixel size and wraps it for the components. The fill used
// here is 8 × 6, deliberately unlike the shape's 80 × 60, so that a size read back can only have
// come from the image.
std::shared_ptr<sw::Image> solid(int w, int h, const QColor& color)
{
    QImage image(w, h, QImage::Format_ARGB32);
    image.fill(color);
    return sw::Image::fromBitmap(image);
}

// A circle at (10, 10, 80, 60) filled with a red picture, outlined in blue.
std::unique_ptr<CFTFilledBasicShape> pictureFilledCircle()
{
    // The null template means that nothing is inherited, so kind, fill, picture and outline are
    // set one by one here. Fill type 1 is the picture fill; the other rows of drawing() change
    // only that type and keep the picture set.
    auto shape = std::make_unique<CFTFilledBasicShape>(10, 10, 80, 60, nullptr);
    shape->setType(compType(17));
    shape->SetFilled(true);
    shape->SetFillingType(fillType(1));
    shape->SetFillingStyle(kFillingStretch);
    shape->SetFillingPicture(solid(8, 6, Qt::red), CDDString());
    const CDDColor blue(0, 0, 1, 1);
    shape->SetStrokeColor(&blue);
    // A width of 4 makes the outline cover pixel column 11, just inside the left edge at x = 10,
    // which drawing() samples for blue over the red picture.
    shape->SetLineWidth(4);
    return shape;
}

// Forces the alpha byte to 255 so that a pixel can be compared with qRgb(), which is opaque. The
// comparison therefore says nothing of transparency: an untouched pixel 0x00000000 becomes
// 0xff000000, equal to qRgb(0, 0, 0). Checks for empty places use qAlpha() on the raw pixel.
QRgb opaque(const QImage& image, int x, int y)
{
    return image.pixel(x, y) | 0xff000000u;
}

} // namespace

// Each slot builds its own shapes, so the slots share no state and can run alone. A slot whose
// name ends in _data fills the rows for the slot of the same name, which Qt Test then runs once
// per row.
class TestFilledBasicShape : public QObject
{
    Q_OBJECT
private slots:
    void fillPartFromTheTemplate()
    {
        auto model = pictureFilledCircle();
        // Style, rotation and opacity are moved away from what pictureFilledCircle() leaves, so
        // that a copied value can be told from a fresh one.
        model->SetFillingStyle(kFillingFit);
        model->SetImageRotate(false);
        model->SetOpacity(0.25f);
        // The one-argument form takes the fill settings alone.
        CFTFilledBasicShape inserted(model.get());
        QCOMPARE(inserted.GetFillingType(), 1);
        QCOMPARE(int(inserted.GetFillingStyle()), int(kFillingFit));
        QVERIFY(!inserted.IsImageRotate());
        // Both shapes have a fill picture component of their own, while the image inside is the
        // same shared object. Changing the picture settings of one shape thus leaves the other
        // alone, without the pixels being doubled.
        QVERIFY(inserted.GetFTFillingPicture() != model->GetFTFillingPicture());
        QCOMPARE(inserted.GetFillingPicture(), model->GetFillingPicture());
        QCOMPARE(inserted.GetOpacity(), 0.25f);
        // The template is stroked in blue. The new shape may be unstroked or stroked in black, but
        // blue would mean that the outline settings were copied along with the fill.
        QVERIFY(!inserted.IsStroked() || *inserted.GetStrokeColor() == CDDColor(0, 0, 0, 1));

        // A box template has no fill part: colour fill, empty fill picture.
        CFTDefComponentBox defaults;
        defaults.Init();
        CFTFilledBasicShape drawn(0, 0, 20, 20, &defaults);
        QCOMPARE(drawn.GetFillingType(), 0);
        QVERIFY(drawn.IsImageRotate());
        QVERIFY(drawn.GetFTFillingPicture() && !drawn.GetFillingPicture());
        QVERIFY(drawn.IsFilled()); // the box style came along
    }

    // Picture settings go to the fill picture only while the shape is picture-filled.
    void forwarding()
    {
        CFTFilledBasicShape shape(nullptr);
        const CDDColor half(0, 1, 0, 0.5f);
        // With a colour fill the opacity has no store of its own: it is the alpha of the fill
        // colour, so 0.5 set through the colour reads back as the opacity, and 0.75 set as the
        // opacity shows in the colour.
        shape.SetFillColor(&half);
        QCOMPARE(shape.GetOpacity(), 0.5f);
        shape.SetOpacity(0.75f);
        QCOMPARE(shape.GetFillColor()->alpha(), 0.75f);
        // The 3 is not kept while the fill is a colour: the getter goes on answering 7621. The
        // same call after the change of type below is kept. Placing, mask and the replaceable flag
        // follow the same pattern.
        shape.SetTileScale(3);
        QCOMPARE(shape.GetTileScale(), 7621.0f);
        shape.SetDataPlacing(kPlacingTiled);
        QCOMPARE(int(shape.GetDataPlacing()), 0);
        shape.SetMasked(true);
        QVERIFY(!shape.IsMasked() && !shape.canMasked() && !shape.getMask());
        shape.setReplaceable(true);
        QVERIFY(!shape.isReplaceable());

        // From here the same setters reach the fill picture. Opacity 0.4 lands there and the
        // colour keeps its alpha of 0.75, so each kind of fill holds its own opacity when the type
        // is switched.
        shape.SetFillingType(fillType(1));
        shape.SetOpacity(0.4f);
        QCOMPARE(shape.GetFTFillingPicture()->GetOpacity(), 0.4f);
        QCOMPARE(shape.GetFillColor()->alpha(), 0.75f);
        shape.SetTileScale(3);
        QCOMPARE(shape.GetTileScale(), 3.0f);
        shape.SetDataPlacing(kPlacingTiled);
        QCOMPARE(int(shape.GetFTFillingPicture()->GetDataPlacing()), int(kPlacingTiled));
        shape.setMask(CDDPicture(solid(2, 2, Qt::white)));
        QVERIFY(shape.IsMasked() && shape.canMasked() && shape.getMask()->hasImage());
        shape.setReplaceable(true);
        QVERIFY(shape.isReplaceable());
        shape.MarkAsDropDestination(true);
        QVERIFY(shape.IsDropDestination() && shape.GetFTFillingPicture()->IsDropDestination());
    }

    // The shape's own fill picture given back: copied before it is replaced.
    void ownFillPictureGivenBack()
    {
        auto shape = pictureFilledCircle();
        const std::shared_ptr<sw::Image> image = shape->GetFillingPicture();
        shape->GetFTFillingPicture()->SetOpacity(0.3f);
        // The argument points at the object about to be replaced, so it has to be read before it
        // is given up. Getting the same image and the opacity of 0.3 back shows that the settings
        // were copied in time.
        shape->SetFTFillingPicture(shape->GetFTFillingPicture());
        QCOMPARE(shape->GetFillingPicture(), image);
        QCOMPARE(shape->GetFTFillingPicture()->GetOpacity(), 0.3f);
        // Null does not leave the shape without a fill picture: an empty one takes its place, so
        // the getter can be followed without a check.
        shape->SetFTFillingPicture(nullptr);
        QVERIFY(shape->GetFTFillingPicture() && !shape->GetFillingPicture());
    }

    // The picture inside the outline, the outline on top, nothing outside.
    void drawing_data()
    {
        QTest::addColumn<int>("fill");
        QTest::addColumn<QRgb>("centre");
        QTest::newRow("picture") << 1 << qRgb(255, 0, 0);
        QTest::newRow("colour") << 0 << qRgb(0, 255, 0);
        // Type 2 draws neither fill, so the centre stays transparent; opaque() turns that into the
        // black expected in this row.
        QTest::newRow("neither") << 2 << qRgb(0, 0, 0);
    }
    void drawing()
    {
        QFETCH(int, fill);
        QFETCH(QRgb, centre);
        auto shape = pictureFilledCircle();
        const CDDColor green(0, 1, 0, 1);
        // The green colour and the red picture are both present in each row. What appears at the
        // centre is thus decided by the fill type alone and not by what happens to be set.
        shape->SetFillColor(&green);
        shape->SetFillingType(fillType(fill));
        const QImage image = rendered({shape.get()}, QSizeF(100, 80));
        QCOMPARE(opaque(image, 50, 40), centre);
        // (12, 12) lies in the bounding rectangle but outside the ellipse, even with the line
        // width: with half axes 42 and 32 the sum is (38/42)² + (28/32)² = 1.58, above 1. Colour
        // here would mean that the picture was clipped to the rectangle.
        QCOMPARE(qAlpha(image.pixel(12, 12)), 0);         // outside the circle
        QCOMPARE(opaque(image, 11, 40), qRgb(0, 0, 255)); // the outline over the picture
        // Alignment left the fill picture on the shape.
        if (fill == 1)
            QCOMPARE(shape->GetFTFillingPicture()->GetNSBoundRect(), QRectF(10, 10, 80, 60));
    }

    void lineKindsTakeNoPicture()
    {
        // The shape keeps its picture fill and only its kind changes. The line passes through (50,
        // 40) in blue; (50, 25) is well inside the former circle and would be red if the picture
        // were still drawn.
        auto line = pictureFilledCircle();
        line->setType(compType(36));
        const QImage image = rendered({line.get()}, QSizeF(100, 80));
        QCOMPARE(opaque(image, 50, 40), qRgb(0, 0, 255));
        QCOMPARE(qAlpha(image.pixel(50, 25)), 0);
    }

    void flatArchive()
    {
        auto shape = pictureFilledCircle();
        // Rotation is switched off because it is on by default: a reader that skipped the key
        // would give back the default and be found out.
        shape->SetImageRotate(false);
        const QVariantMap keys = written(*shape);
        QCOMPARE(keys.value("Class ID").toString(), QStringLiteral("Filled Square Field"));
        QCOMPARE(keys.value("Fill Type").toString(), QStringLiteral("1"));
        QCOMPARE(keys.value("Image Rotate").toString(), QStringLiteral("NO"));
        QCOMPARE(keys.value("FT Picture").toMap().value("Class ID").toString(), QStringLiteral("Picture"));

        std::unique_ptr<CFTComponent> back(
            CFTComponent::SerializeFromArchive(reading(keys), nullptr, nullptr));
        QVERIFY(back);
        QCOMPARE(back->GetFillingType(), 1);
        QVERIFY(!back->IsImageRotate());
        QCOMPARE(back->GetFillingPicture()->size(), QSizeF(8, 6));
        QCOMPARE(opaque(rendered({back.get()}, QSizeF(100, 80)), 50, 40), qRgb(255, 0, 0));
    }

    void packageArchive()
    {
        QTemporaryDir dir;
        const QString package = dir.filePath("Saved.slvdoc");
        auto shape = pictureFilledCircle();
        // Storing for a package puts the picture's bytes in a separate item and leaves only a
        // reference to it in the keys. The items stay in memory, so the loop below writes them
        // into the folder as files named by their reference.
        CDDArchive storing(true, kPackageType);
        storing.SetArchivePath(CDDString(package));
        QVERIFY(shape->Serialize(storing, nullptr));
        const QVariantList items = storing.packageContent();
        const QVariantMap keys = storing.Dettach();
        QCOMPARE(items.size(), 1);
        QVERIFY(QDir().mkpath(package));
        for (const QVariant& item : items) {
            QFile file(package + u'/' + item.toMap().value(CDDArchive::kPackageItemDataRef).toString());
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(item.toMap().value(CDDArchive::kPackageItemData).toByteArray());
        }
        // The reference in the keys must be the name of the item, as it is the only thing that
        // leads the reader from "FT Picture" to the file.
        const QString stored = keys.value("FT Picture").toMap().value("Data Ref").toString();
        QCOMPARE(stored, items[0].toMap().value("dataRef").toString());

        CDDArchive loading(false, kPackageType);
        loading.Attach(keys);
        // The path has to be set before reading starts, since the picture's reference is relative
        // to the package folder.
        loading.SetArchivePath(CDDString(package));
        std::unique_ptr<CFTComponent> back(CFTComponent::SerializeFromArchive(loading, nullptr, nullptr));
        QVERIFY(back);
        QVERIFY(!back->GetFTFillingPicture()->getDataRef().isEmpty());
        QCOMPARE(opaque(rendered({back.get()}, QSizeF(100, 80)), 50, 40), qRgb(255, 0, 0));
    }

    // Only a picture is taken from "FT Picture"; the rest of the shape reads.
    void craftedFillPicture_data()
    {
        QTest::addColumn<QVariantMap>("inner");
        QTest::addColumn<int>("id");
        QTest::newRow("a text") << QVariantMap{{"Class ID", "Text"}} << 3;
        QTest::newRow("a shape with its own fill picture")
            << QVariantMap{{"Class ID", "Filled Square Field"},
                           {"FT Picture", QVariantMap{{"Class ID", "Filled Square Field"}}}}
            << 20;
        QTest::newRow("an edit background") << QVariantMap{{"Class ID", "Background Picture"}} << 7;
    }
    void craftedFillPicture()
    {
        QFETCH(QVariantMap, inner);
        QFETCH(int, id);
        // Bounds and kind are unusual values on purpose: finding (1, 2, 30, 40) and 27 afterwards
        // shows that a refused fill picture does not stop the other keys from being read.
        const QVariantMap keys = {{"Class ID", "Filled Square Field"},
                                  {"Bounds", "{{1, 2}, {30, 40}}"},
                                  {"Component Type", "27"},
                                  {"Fill Type", "1"},
                                  {"FT Picture", inner}};
        // Has to be announced before the reading. Qt Test also fails the slot if the message does
        // not come, so this checks that the refusal is reported with the class id found.
        QTest::ignoreMessage(QtWarningMsg,
                             qPrintable(QStringLiteral("\"FT Picture\" of a shape holds class id %1, not a "
                                                       "picture: ignored")
                                            .arg(id)));
        std::unique_ptr<CFTComponent> back(
            CFTComponent::SerializeFromArchive(reading(keys), nullptr, nullptr));
        QVERIFY(back);
        QCOMPARE(int(back->getType()), 27);
        QCOMPARE(back->GetNSBoundRect(), QRectF(1, 2, 30, 40));
        // The fill type is still 1 but the fill picture is empty, and drawing must cope with that
        // combination.
        QVERIFY(back->GetFTFillingPicture() && !back->GetFillingPicture());
        QVERIFY(!rendered({back.get()}, QSizeF(50, 50)).isNull());
    }
};

SW_TEST(TestFilledBasicShape)
#include "tst_filledbasicshape.moc"
