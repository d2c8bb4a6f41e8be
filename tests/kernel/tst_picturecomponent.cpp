// The picture component and the edit background: replacing the image, the
// crop (counted upwards in files, shown the same on the page), copies, picking
// and handles, and the archive with its references, crafted ones included
// (numbers follow the locale: SW_TEST_ALSO_UNDER_GERMAN_LOCALE).
#include "ComponentTesting.h"
#include "TestSupport.h"
#include "foundation/TempCopies.h"
#include "kernel/components/CFTExtPicture.h"
#include "kernel/components/CFTPicture.h"
#include "platform/picture/Image.h"

#include <QDir>
#include <QFile>
#include <QPainter>
#include <QTemporaryDir>

#include <cmath>
#include <memory>
#include <numbers>

using componenttest::reading;
using componenttest::rendered;
using componenttest::written;

namespace {

// Given as the last argument of ModifyVectorForConstrain. cornerDrags expects it to leave the
// vector as dragged, while 0 makes the vector keep the picture's proportions.
constexpr int kShiftKey = 0x20000;

std::shared_ptr<sw::Image> solid(double w, double h, const QColor& color = Qt::red)
{
    // int() cuts fractions off, so a side below 1 would become 0 and the QImage null, with nothing
    // to fill.
    QImage image(std::max(1, int(w)), std::max(1, int(h)), QImage::Format_ARGB32);
    image.fill(color);
    return sw::Image::fromBitmap(image, QSizeF(w, h));
}

// Red above, blue below.
std::shared_ptr<sw::Image> redOverBlue(int w, int h)
{
    // A new QImage has undefined pixels, so the two rectangles must cover it completely. The lower
    // one takes h - h / 2 rows for that reason: a height of 5 gives 2 red rows and 3 blue ones.
    QImage image(w, h, QImage::Format_ARGB32);
    QPainter painter(&image);
    painter.fillRect(0, 0, w, h / 2, Qt::red);
    painter.fillRect(0, h / 2, w, h - h / 2, Qt::blue);
    return sw::Image::fromBitmap(image);
}

// The image goes in through the constructor and the bounds are set afterwards, so a test can begin
// with a rectangle whose proportions differ from the image's, such as a 12 x 5 image at 10 x 10.
std::unique_ptr<CFTPicture> picture(const QRectF& rect, std::shared_ptr<sw::Image> image)
{
    auto made = std::make_unique<CFTPicture>(CDDPicture(std::move(image)));
    made->SetOrigin(rect.x(), rect.y());
    made->SetSize(rect.width(), rect.height());
    return made;
}

// An image of that size; an invalid size gives none, (-2, -2) one whose file cannot be read.
std::shared_ptr<sw::Image> sized(const QSizeF& size)
{
    // This has to come before the validity check: (-2, -2) is itself an invalid size and would
    // otherwise end as a null image.
    if (size == QSizeF(-2, -2))
        return sw::Image::referringToFile(QStringLiteral("/nonexistent/picture.png"));
    // A default QSizeF is (-1, -1), hence invalid, and gives the null image of the "no image"
    // rows.
    return size.isValid() ? solid(size.width(), size.height()) : nullptr;
}

// The tolerance is absolute and holds for each of the four values. It is there for expected bounds
// that are not round numbers, such as a side of sqrt(5000). A NaN in either rectangle makes a
// comparison false, so broken bounds cannot pass as near.
bool near(const QRectF& a, const QRectF& b)
{
    return std::fabs(a.x() - b.x()) < 0.01 && std::fabs(a.y() - b.y()) < 0.01 &&
           std::fabs(a.width() - b.width()) < 0.01 && std::fabs(a.height() - b.height()) < 0.01;
}

QString text(const QRectF& r)
{
    return QStringLiteral("(%1, %2, %3, %4)").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

} // namespace

// Qt Test runs each private slot as a test, once per row where a slot of the same name ending in
// _data exists. The slots build their own components and archives, so rows and tests do not depend
// on each other's order.
class TestPictureComponent : public QObject
{
    Q_OBJECT
private slots:
    // A 100 x 50 picture at (0, 0) given a new image.
    void replacingTheImage_data()
    {
        QTest::addColumn<QSizeF>("image");
        QTest::addColumn<int>("placing");
        QTest::addColumn<QRectF>("bounds");
        // The old area is 100 * 50 = 5000, so a square of the same area has a side of about 70.71.
        // Around the old centre (50, 25) it begins at about (14.64, -10.36), which is why y
        // becomes negative.
        const double side = std::sqrt(5000.0);
        QTest::newRow("square: same area and centre")
            << QSizeF(40, 40) << 0 << QRectF(50 - side / 2, 25 - side / 2, side, side);
        QTest::newRow("tiled: bounds stay") << QSizeF(40, 40) << 1 << QRectF(0, 0, 100, 50);
        // No proportions to take: bounds stay.
        QTest::newRow("no image") << QSizeF() << 0 << QRectF(0, 0, 100, 50);
        QTest::newRow("unreadable image") << QSizeF(-2, -2) << 0 << QRectF(0, 0, 100, 50);
    }
    void replacingTheImage()
    {
        QFETCH(QSizeF, image);
        QFETCH(int, placing);
        QFETCH(QRectF, bounds);
        auto p = picture(QRectF(0, 0, 100, 50), solid(20, 10));
        // The placing must be set before the image is replaced, because it decides whether the new
        // image's proportions reshape the bounds.
        p->SetDataPlacing(placingMode(placing));
        p->SetObjectData(sized(image));
        QVERIFY2(near(p->GetNSBoundRect(), bounds), qPrintable(text(p->GetNSBoundRect())));
        // The rows without a readable image carry negative sizes, so there is no size to compare
        // for them.
        if (image.width() > 0)
            QCOMPARE(p->GetObjectData().value<std::shared_ptr<sw::Image>>()->size(), image);
    }

    // A 200 x 100 image shown whole at (0, 0, 100, 50); crops in image points, y upwards.
    void cropping_data()
    {
        QTest::addColumn<QRectF>("crop");
        QTest::addColumn<QRectF>("bounds");
        // Two image points make one page unit (200 / 100). The crop's x of 100 becomes 50 on the
        // page, and its 100 x 100 points become 50 x 50.
        QTest::newRow("right half") << QRectF(100, 0, 100, 100) << QRectF(50, 0, 50, 50);
        // From the top, the crop begins at 100 - (50 + 50) = 0, so the upper edge stays where it
        // was.
        QTest::newRow("top half") << QRectF(0, 50, 200, 50) << QRectF(0, 0, 100, 25);
        // From the top, the crop begins at 100 - (0 + 50) = 50 image points, which is 25 on the
        // page.
        QTest::newRow("bottom half") << QRectF(0, 0, 200, 50) << QRectF(0, 25, 100, 25);
        // The place is still worked out for a crop without size: x is 10 / 2 = 5, and y is (100 -
        // 10) / 2 = 45.
        QTest::newRow("empty crop") << QRectF(10, 10, 0, 0) << QRectF(5, 45, 0, 0);
    }
    void cropping()
    {
        QFETCH(QRectF, crop);
        QFETCH(QRectF, bounds);
        auto p = picture(QRectF(0, 0, 100, 50), solid(200, 100));
        // Cropping shrinks the bounds rather than enlarging the remaining part, so what stays
        // visible keeps its scale and its place on the page.
        p->setSrcRect(crop.x(), crop.y(), crop.width(), crop.height());
        QVERIFY2(near(p->GetNSBoundRect(), bounds), qPrintable(text(p->GetNSBoundRect())));
        QVERIFY(p->hasSrcRect());
        // The getter hands y back counted upwards, as it was given, although the bounds and the
        // picture value count from the top.
        QCOMPARE(p->getSrcRectY(), crop.y());
        // A crop after an empty one has no scale to keep: the bounds stay, finite.
        p->setSrcRect(0, 0, 200, 100);
        // Working out a scale from the empty row's bounds would divide by zero, and an infinity or
        // NaN would then stay in the geometry.
        QVERIFY(std::isfinite(p->GetSizeX()) && std::isfinite(p->GetOriginY()));
        p->clearSrcRect();
        // The component and its picture value both report a crop, so clearing must reach both.
        QVERIFY(!p->hasSrcRect() && !p->getData()->hasSrcRect());
    }

    // The part the file names is the part shown, on screen and in print.
    void cropOfTheTopHalfShowsIt()
    {
        auto p = picture(QRectF(0, 0, 40, 40), redOverBlue(20, 20));
        // The upper half in file terms: y runs from 10 to 20, counted upwards. At two page units
        // per image point the bounds become 40 x 20.
        p->setSrcRect(0, 10, 20, 10);
        QCOMPARE(p->GetNSBoundRect(), QRectF(0, 0, 40, 20));
        QCOMPARE(p->getData()->srcRect(), QRectF(0, 0, 20, 10)); // the picture value counts from the top
        const QImage image = rendered({p.get()}, QSizeF(40, 40));
        // The alpha bits are set on the rendered pixel so that the comparison is about colour
        // alone.
        QCOMPARE(image.pixel(20, 2) | 0xff000000u, qRgb(255, 0, 0));
        // Row 17 lies near the lower edge of the 20 rows shown. The whole image squeezed into
        // these bounds would also be red at row 2, but blue here.
        QCOMPARE(image.pixel(20, 17) | 0xff000000u, qRgb(255, 0, 0));
        // Below the cropped bounds nothing may be painted, although the uncropped picture reached
        // down to 40.
        QCOMPARE(qAlpha(image.pixel(20, 30)), 0);
    }

    void replacingKeepingTheBounds_data()
    {
        QTest::addColumn<QSizeF>("image");
        QTest::addColumn<bool>("crop");
        QTest::addColumn<QRectF>("cropped"); // y upwards
        // The bounds are 2 : 1, so the largest fitting part of a 100 x 100 image is 100 x 50.
        // Centred, it begins at (100 - 50) / 2 = 25.
        QTest::newRow("taller image cropped to a band") << QSizeF(100, 100) << true << QRectF(0, 25, 100, 50);
        // Here the height limits the part: 200 x 100 fits the 2 : 1 bounds, and centring puts x at
        // (400 - 200) / 2 = 100.
        QTest::newRow("wider image cropped to a middle")
            << QSizeF(400, 100) << true << QRectF(100, 0, 200, 100);
        QTest::newRow("not cropped") << QSizeF(100, 100) << false << QRectF();
        // The null rectangle in the last column means that no crop may be set, even though one was
        // asked for: without an image size there is nothing to fit.
        QTest::newRow("no image") << QSizeF() << true << QRectF();
        QTest::newRow("unreadable image") << QSizeF(-2, -2) << true << QRectF();
    }
    void replacingKeepingTheBounds()
    {
        QFETCH(QSizeF, image);
        QFETCH(bool, crop);
        QFETCH(QRectF, cropped);
        auto p = picture(QRectF(10, 20, 100, 50), solid(10, 5));
        // The reverse of setSrcRect: here the crop adapts to the bounds, so computing it must not
        // move or resize the component.
        p->setDataWithoutChangingBounds(sized(image), crop);
        QCOMPARE(p->GetNSBoundRect(), QRectF(10, 20, 100, 50));
        QCOMPARE(p->hasSrcRect(), !cropped.isNull());
        if (!cropped.isNull())
            QCOMPARE(QRectF(p->getSrcRectX(), p->getSrcRectY(), p->getSrcRectWidth(), p->getSrcRectHeight()),
                     cropped);
    }

    void copy()
    {
        auto source = picture(QRectF(10, 20, 60, 30), solid(200, 100));
        // The bounds are now the right half, (40, 20, 30, 30). A copy that applied the crop a
        // second time to these bounds would no longer match the source.
        source->setSrcRect(100, 0, 100, 100);
        const CDDColor green(0, 1, 0, 1);
        source->SetFillColor(&green);
        source->SetFilled(false);
        source->setMask(CDDPicture(solid(4, 4, Qt::white)));
        // The mask is held but switched off, a state in which flag and image disagree, so the copy
        // has to take over both separately.
        source->SetMasked(false);
        source->SetOpacity(0.6f);
        source->setFlipY(true);
        source->setReplaceable(true);
        CFTPicture copy;
        copy.Copy(source.get());
        QVERIFY(!copy.IsFilled()); // the colour setter tints; the copy keeps the source's flag
        QCOMPARE(*copy.GetFillColor(), green);
        QVERIFY(!copy.IsMasked() && copy.getMask()->hasImage());
        QCOMPARE(copy.GetNSBoundRect(), source->GetNSBoundRect());
        QCOMPARE(copy.getSrcRectX(), 100.0);
        QCOMPARE(copy.GetOpacity(), 0.6f);
        QVERIFY(copy.IsFlipY() && copy.isReplaceable());
        // A null source is accepted and leaves the opacity copied before as it was.
        copy.Copy(nullptr);
        QCOMPARE(copy.GetOpacity(), 0.6f);
    }

    void picking()
    {
        auto p = picture(QRectF(10, 20, 100, 50), solid(10, 5));
        bool selected = false;
        actionType action = kActionThroughSelection;
        // The component covers x from 10 to 110 and y from 20 to 70, so (60, 45) is its centre and
        // counts as the body.
        QCOMPARE(p->PickMe(60, 45, selected, 3, action, 0), p.get());
        QCOMPARE(int(action), int(kActionBody));
        // PickMe reports through this variable, so it is reset; otherwise the result of the
        // previous pick could be mistaken for the new one.
        action = kActionThroughSelection;
        // x = 8 is 2 outside the left edge and within the tolerance of 3, so the outline is hit. x
        // = 0 is 10 away and hits nothing.
        QCOMPARE(p->PickMe(8, 45, selected, 3, action, 0), p.get());
        QCOMPARE(int(action), int(kActionOutline));
        QVERIFY(!p->PickMe(0, 45, selected, 3, action, 0));
        // Turned a quarter: the handles turn along.
        p->SetAngle(std::numbers::pi / 2);
        // Turned about its centre (60, 45), the 100 x 50 rectangle takes up 50 x 100, with corners
        // at 60 ± 25 and 45 ± 50. The point (85, -5) is one of them; in the unturned picture no
        // handle is near it.
        QCOMPARE(p->PickMyDot(85, -5, 3), 5);
    }

    void cornerDrags()
    {
        auto p = picture(QRectF(0, 0, 100, 50), solid(10, 5));
        // The operation starts on the same handle, 15, that the constrained and free drags below
        // name.
        p->StartOperation(operMode(4), nullptr, 0, 15);
        double dx = 20, dy = 0;
        p->ModifyVectorForConstrain(15, &dx, &dy, 0);
        // The picture is 2 : 1, so a drag of 20 across brings 10 down with it.
        QCOMPARE(QPointF(dx, dy), QPointF(20, 10));
        dx = 20, dy = 0;
        p->ModifyVectorForConstrain(15, &dx, &dy, kShiftKey);
        QCOMPARE(QPointF(dx, dy), QPointF(20, 0));
        int dot = 15;
        // The dragged side starts at x = 100 and ends at -30, past the opposite side. The picture
        // is mirrored, and the handle number is updated through the argument so that the drag goes
        // on with the handle now under the pointer.
        p->MoveDot(dot, -130, 0, nullptr);
        QVERIFY(p->IsFlipX());
        QCOMPARE(dot, 7);
    }

    void drawRectHoldsTheShadow()
    {
        auto p = picture(QRectF(10, 20, 100, 50), solid(10, 5));
        p->SetDefaultShadow(true); // offset (10, -10), blur 10
        double l, t, r, b;
        p->GetDrawRect(&l, &t, &r, &b, false, false);
        // The shadow moves 10 right and 10 down, since a negative y offset points down the page,
        // and the blur adds 10 on each side. The right edge is 110 + 10 + 10 = 130 and the lower
        // one 70 + 10 + 10 = 90. On the left and at the top, offset and blur cancel out.
        QCOMPARE(QRectF(QPointF(l, t), QPointF(r, b)), QRectF(QPointF(10, 20), QPointF(130, 90)));
        // With the fifth argument true the shadow is left out and the plain bounds remain.
        p->GetDrawRect(&l, &t, &r, &b, true, false);
        QCOMPARE(QRectF(QPointF(l, t), QPointF(r, b)), QRectF(10, 20, 100, 50));
    }

    void archive()
    {
        auto p = picture(QRectF(10, 20, 100, 50), solid(200, 100));
        // This halves the width before anything is written: at half scale the crop begins at 10 +
        // 50 = 60 and is 50 wide. The archive therefore holds bounds that are already cropped, and
        // reading must restore the crop without shrinking them again.
        p->setSrcRect(100, 0, 100, 100);
        p->SetDataPlacing(kPlacingCover);
        p->SetTileScale(2.5f);
        p->setMask(CDDPicture(solid(4, 4, Qt::white)));
        p->setFlipX(true);
        p->setReplaceable(true);
        const QVariantMap keys = written(*p);
        QCOMPARE(keys.value("Class ID").toString(), QStringLiteral("Picture"));
        QCOMPARE(keys.value("SrcRectX").toString(), QStringLiteral("100.000"));
        QCOMPARE(keys.value("Has SrcRect").toString(), QStringLiteral("YES"));
        QVERIFY(keys.contains("Picture") && keys.contains("Picture Mask"));

        // The class is chosen from the archive's "Class ID", and the caller owns the result. The
        // cast below checks that the choice was a picture.
        std::unique_ptr<CFTComponent> back(
            CFTComponent::SerializeFromArchive(reading(keys), nullptr, nullptr));
        auto* read = dynamic_cast<CFTPicture*>(back.get());
        QVERIFY(read);
        QCOMPARE(read->GetNSBoundRect(), QRectF(60, 20, 50, 50));
        QCOMPARE(int(read->GetDataPlacing()), int(kPlacingCover));
        QCOMPARE(read->GetTileScale(), 2.5f);
        QVERIFY(read->IsMasked() && read->getMask()->hasImage());
        QVERIFY(read->IsFlipX() && read->isReplaceable() && read->hasSrcRect());
        QCOMPARE(read->getSrcRectWidth(), 100.0);
        // The whole image is archived, not just the visible half, so the crop can still be undone
        // after loading.
        QCOMPARE(read->getData()->getImageSizeX(), 200.0);
    }

    // Without "Tile Scale" the image's area, at least 1.
    void tileScaleFromTheImage_data()
    {
        QTest::addColumn<QSizeF>("image");
        QTest::addColumn<float>("scale");
        QTest::newRow("12 x 5") << QSizeF(12, 5) << 60.0f;
        QTest::newRow("half a point square") << QSizeF(0.5, 0.5) << 1.0f;
    }
    void tileScaleFromTheImage()
    {
        QFETCH(QSizeF, image);
        QFETCH(float, scale);
        // The component's own area is 100, which differs from both expected scales, so a value
        // taken from the bounds instead of the image would show.
        auto p = picture(QRectF(0, 0, 10, 10), solid(image.width(), image.height()));
        QVariantMap keys = written(*p);
        keys.remove("Tile Scale");
        CFTPicture back;
        QVERIFY(back.Serialize(reading(keys), nullptr));
        QCOMPARE(back.GetTileScale(), scale);
    }

    // A package's reference to a file outside it is refused and said; flat data
    // holds its pictures itself, so there the reference is dropped silently.
    void referencesOutsideThePackageAreRefused_data()
    {
        QTest::addColumn<bool>("package");
        QTest::newRow("package") << true;
        QTest::newRow("flat") << false;
    }
    void referencesOutsideThePackageAreRefused()
    {
        QFETCH(bool, package);
        QTemporaryDir dir;
        CDDArchive archive(false, package ? kPackageType : kFlatPackageType);
        archive.Attach({{"Class ID", "Picture"}, {"Data Ref", "../x.png"}});
        // References are resolved against this folder, so it has to be set before the component is
        // read. "../x.png" leads to its parent.
        archive.SetArchivePath(CDDString(dir.path()));
        // Both expectations must be in place before reading. ignoreMessage also fails the test
        // when the warning does not come, so the package row demands it and the flat row forbids
        // it.
        if (package)
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^picture reference '../x.png' refused"));
        else
            QTest::failOnWarning(QRegularExpression("refused"));
        std::unique_ptr<CFTComponent> back(CFTComponent::SerializeFromArchive(archive, nullptr, nullptr));
        QVERIFY(back);
        // In both cases the component itself still loads; only the reference is gone.
        QVERIFY(back->getDataRef().isEmpty());
    }

    // A lost mask file costs the mask, not the rest of the picture.
    void missingMaskFile()
    {
        QTemporaryDir dir;
        // Most of these keys are there to show that reading goes on after the mask has failed:
        // placing, scale, flip, crop and replaceable must all arrive.
        CDDArchive archive = reading({{"Class ID", "Picture"},
                                      {"Mask", "YES"},
                                      {"Mask Data Ref", "gone.png"},
                                      {"Place Mode", "1"},
                                      {"Tile Scale", "2.5"},
                                      {"FlipY", "YES"},
                                      {"Has SrcRect", "YES"},
                                      {"SrcRectX", "1"},
                                      {"SrcRectY", "2"},
                                      {"SrcRectWidth", "3"},
                                      {"SrcRectHeight", "4"},
                                      {"Replaceable", "YES"}});
        // The folder is empty, so "gone.png" is a permitted name without a file behind it.
        archive.SetArchivePath(CDDString(dir.path()));
        QTest::ignoreMessage(QtWarningMsg, "Corrupted Picture Mask: mask data not found. Will be ignored.");
        std::unique_ptr<CFTComponent> back(CFTComponent::SerializeFromArchive(archive, nullptr, nullptr));
        QVERIFY(back);
        // The archive says "Mask" is on, but without mask data the flag must not survive.
        QVERIFY(!back->IsMasked());
        QCOMPARE(int(back->GetDataPlacing()), 1);
        QCOMPARE(back->GetTileScale(), 2.5f);
        QVERIFY(back->IsFlipY() && back->isReplaceable());
        // Four different values reveal any mix-up between the fields. There is no picture data
        // here, so y has to come back without an image height to turn it over.
        QCOMPARE(QRectF(back->getSrcRectX(), back->getSrcRectY(), back->getSrcRectWidth(),
                        back->getSrcRectHeight()),
                 QRectF(1, 2, 3, 4));
    }

    // Both references stay the component's own after a save.
    void savingKeepsTheMaskReference()
    {
        auto p = picture(QRectF(0, 0, 10, 10), solid(4, 4));
        p->setDataRef(CDDString("picture-source.png"));
        CDDPicture mask(solid(4, 4, Qt::white));
        mask.setDataRef(CDDString("mask-source.png"));
        p->setMask(mask);
        CDDArchive storing(true, kPackageType);
        p->Serialize(storing, nullptr);
        // One item for the picture and one for its mask. Storing them in the package must not
        // leave package names behind in the component, which the next two checks compare.
        QCOMPARE(storing.packageContent().size(), 2);
        QCOMPARE(p->getMask()->getDataRef().string(), QStringLiteral("mask-source.png"));
        QCOMPARE(p->getDataRef().string(), QStringLiteral("picture-source.png"));
    }

    // A picture read from a package keeps a working copy of its file, so the
    // next save still has the bytes when the package has gone.
    void packagePictureSurvivesItsPackage()
    {
        QTemporaryDir dir;
        const QString package = dir.filePath("Old.slvdoc");
        QVERIFY(QDir().mkpath(package));
        // Unequal sides and a plain colour make the image recognisable after the round trip, and
        // PNG keeps both exactly.
        QImage bitmap(6, 3, QImage::Format_ARGB32);
        bitmap.fill(Qt::green);
        QVERIFY(bitmap.save(package + "/photo.png"));
        CDDArchive archive(false, kPackageType);
        archive.Attach(
            {{"Class ID", "Picture"}, {"Bounds", "{{0, 0}, {60, 30}}"}, {"Data Ref", "photo.png"}});
        archive.SetArchivePath(CDDString(package));
        std::unique_ptr<CFTComponent> back(CFTComponent::SerializeFromArchive(archive, nullptr, nullptr));
        QVERIFY(back);
        // The order matters: the package goes after loading but before anything asks for pixels,
        // so an image that only remembered its path would have nothing left to read.
        QVERIFY(QDir(package).removeRecursively()); // before the picture was ever shown

        CDDArchive storing(true, kPackageType);
        back->Serialize(storing, nullptr);
        const QVariantList items = storing.packageContent();
        QCOMPARE(items.size(), 1);
        // The stored bytes are decoded again, because an item could be present in the package and
        // still be empty or unreadable.
        const auto saved =
            sw::Image::fromData(items[0].toMap().value(CDDArchive::kPackageItemData).toByteArray());
        QVERIFY(saved);
        QCOMPARE(saved->size(), QSizeF(6, 3));
        QCOMPARE(saved->bitmap().pixelColor(0, 0), QColor(Qt::green));
    }

    // A received package whose item links to another of the user's files: opening
    // copies nothing of it, and the next package saved does not carry it.
    void packageItemLinkingOutIsNeitherCopiedNorSaved()
    {
        QTemporaryDir dir;
        QImage bitmap(6, 3, QImage::Format_ARGB32);
        bitmap.fill(Qt::green);
        QVERIFY(bitmap.save(dir.filePath("private.png")));
        const QString package = dir.filePath("Received.slvdoc");
        QVERIFY(QDir().mkpath(package));
        // The reference is a plain name inside the package, unlike "../x.png", so the path alone
        // does not show that the content lies elsewhere. The file itself has to be examined.
        QVERIFY(QFile::link(dir.filePath("private.png"), package + "/photo.png"));
        // Other copies may already lie in this folder, so the test compares the listing before and
        // after instead of expecting it to be empty.
        const QStringList copiesBefore = QDir(sw::TempCopies::folder()).entryList(QDir::Files);

        CDDArchive archive(false, kPackageType);
        archive.Attach(
            {{"Class ID", "Picture"}, {"Bounds", "{{0, 0}, {60, 30}}"}, {"Data Ref", "photo.png"}});
        archive.SetArchivePath(CDDString(package));
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression("^picture file '.*photo.png' not copied: a symbolic link"));
        std::unique_ptr<CFTComponent> back(CFTComponent::SerializeFromArchive(archive, nullptr, nullptr));
        QVERIFY(back);
        QCOMPARE(QDir(sw::TempCopies::folder()).entryList(QDir::Files), copiesBefore);

        CDDArchive storing(true, kPackageType);
        back->Serialize(storing, nullptr);
        // The component loads and saves without its picture: no item is written for the linked
        // file.
        QVERIFY(storing.packageContent().isEmpty());
        // Saving is checked as well as opening, since it could also be the moment at which a
        // working copy is made.
        QCOMPARE(QDir(sw::TempCopies::folder()).entryList(QDir::Files), copiesBefore);
    }

    void editBackground()
    {
        CFTExtPicture background(CDDPicture(solid(40, 20)));
        background.SetOrigin(0, 0);
        background.SetSize(100, 100);
        // A background covers its area without being told to; no placing has been set up to here.
        QCOMPARE(int(background.GetDataPlacing()), int(kPlacingCover));
        // The new image is 1 : 3, yet the bounds stay square. A plain picture with placing 0 would
        // take over the proportions instead.
        background.SetObjectData(solid(10, 30));
        QCOMPARE(background.GetNSBoundRect(), QRectF(0, 0, 100, 100));
        background.SetDataPlacing(kPlacingTiled);
        const QVariantMap keys = written(background);
        QCOMPARE(keys.value("Class ID").toString(), QStringLiteral("Background Picture"));
        QCOMPARE(keys.value("Place Mode").toString(), QStringLiteral("1"));
        std::unique_ptr<CFTComponent> back(
            CFTComponent::SerializeFromArchive(reading(keys), nullptr, nullptr));
        QVERIFY(dynamic_cast<CFTExtPicture*>(back.get()));
        QCOMPARE(back->getClassID(), 7);
        QCOMPARE(int(back->GetDataPlacing()), int(kPlacingTiled));
        // Back to covering before rendering: the 10 x 30 image is scaled to fill the square, so
        // the centre must be red.
        back->SetDataPlacing(kPlacingCover);
        // The list holds plain pointers; the component stays owned by back and outlives the call.
        const QImage image = rendered({back.get()}, QSizeF(100, 100));
        QCOMPARE(image.pixel(50, 50) | 0xff000000u, qRgb(255, 0, 0));
    }
};

// The moc file is included below because the Q_OBJECT class is declared in this source file and
// not in a header.
SW_TEST(TestPictureComponent)
#include "tst_picturecomponent.moc"
