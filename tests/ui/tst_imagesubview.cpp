// The Image page over a real canvas: the tile scale's cube law both ways,
// unusable stored scales, tiling with the slider's scale in one step, which
// components may tile, natural opacity, the rotation shown and the crop
// editor's command.
#include "DialogScript.h"
#include "PageTesting.h"
#include "TestSupport.h"
#include "inspector/CCDImageSubView.h"
#include "kernel/components/CFTPicture.h"
#include "platform/ui/ActionRouter.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QTemporaryFile>

#include <cmath>
#include <limits>

using sw::CCDImageSubView;

// The page is tested against a real canvas: updateWithView() reads the selection into the
// controls, and changes to the controls act on the selected picture. Several tests also ask the
// undo stack, because showing values must leave no step there.
class TestImageSubView : public QObject
{
    Q_OBJECT

    CFTPicture* addPicture(PageFixture& f, const QRectF& rect)
    {
        auto* picture = new CFTPicture;
        picture->SetOrigin(rect.x(), rect.y());
        picture->SetSize(rect.width(), rect.height());
        f.canvas.element->AddObject(picture, 0, false);
        // The page shows what is selected. Selecting adds to the selection, which
        // onlyPicturesTile() uses to have a text and a picture at once.
        f.canvas.view().select(picture);
        return picture;
    }

private slots:
    void tileScaleBothWays_data()
    {
        QTest::addColumn<int>("slider");
        QTest::addColumn<float>("scale");
        // The scale is 487764 divided by the cube of the slider: 487764 / 125000 = 3.902112 at 50.
        // A higher slider value therefore means a smaller scale.
        QTest::newRow("fifty") << 50 << 3.902112f;
        QTest::newRow("hundred") << 100 << 0.487764f;
        QTest::newRow("one") << 1 << 487764.0f;
    }
    void tileScaleBothWays()
    {
        QFETCH(int, slider);
        QFETCH(float, scale);
        QCOMPARE(CCDImageSubView::tileScaleOfSlider(slider), scale);
        // The cube root is not exact in floating point, so the way back is rounded before
        // comparing.
        QCOMPARE(int(std::lround(CCDImageSubView::sliderOfTileScale(scale))), slider);
    }

    void unusableScalesShowTheDefault_data()
    {
        QTest::addColumn<float>("scale");
        QTest::newRow("zero") << 0.0f;
        QTest::newRow("negative") << -2.0f;
        QTest::newRow("not a number") << std::numeric_limits<float>::quiet_NaN();
        QTest::newRow("infinite") << std::numeric_limits<float>::infinity();
    }
    void unusableScalesShowTheDefault()
    {
        QFETCH(float, scale);
        PageFixture f;
        CFTPicture* picture = addPicture(f, QRectF(10, 20, 50, 50));
        // Set on the model directly, past the page, as a value that was already stored there; the
        // model keeps it as it is.
        picture->SetTileScale(scale);
        CCDImageSubView page;
        page.updateWithView(f.canvas.canvas);
        QCOMPARE(pageControl<QSlider>(&page, "_tileScaleSlider")->value(),
                 int(std::lround(CCDImageSubView::sliderOfTileScale(CFTPicture::kDefaultTileScale))));
        // The model is only shown, not mended.
        QCOMPARE(std::isnan(picture->GetTileScale()), std::isnan(scale));
        // NaN is not equal to itself, so that row is covered by the check above and only the other
        // values are compared.
        if (!std::isnan(scale))
            QCOMPARE(picture->GetTileScale(), scale);
        // Filling in the slider must not count as an edit by the user.
        QVERIFY(!f.undo().canUndo());
        // The slider never reaches 0.
        auto* slider = pageControl<QSlider>(&page, "_tileScaleSlider");
        // By the cube law 0 would divide by zero and give an infinite scale. The slider has to
        // stop above it, and this change also replaces the unusable scale in the model.
        slider->setValue(0);
        QVERIFY(std::isfinite(picture->GetTileScale()));
        QVERIFY(picture->GetTileScale() > 0);
    }

    void tilingTakesTheSlidersScale()
    {
        PageFixture f;
        addPicture(f, QRectF(10, 20, 50, 50));
        CCDImageSubView page;
        page.updateWithView(f.canvas.canvas);
        QVERIFY(pageControl<QCheckBox>(&page, "_tileCheckbox")->isEnabled());
        {
            // With its signals blocked the slider moves without telling the page, so the picture's
            // scale is still the old one. The click below then has to bring the placing and the
            // scale together. The blocker ends with this block.
            const QSignalBlocker quiet(pageControl<QSlider>(&page, "_tileScaleSlider"));
            pageControl<QSlider>(&page, "_tileScaleSlider")->setValue(50);
        }
        // The cast holds because addPicture() made the only selected object.
        auto* picture = static_cast<CFTPicture*>(f.canvas.view().mSelection.front());
        // A check box answers clicks on its mark and its text only, and its centre may lie beyond
        // both; 4 units in from the left is on the mark.
        QTest::mouseClick(pageControl<QCheckBox>(&page, "_tileCheckbox"), Qt::LeftButton, {},
                          QPoint(4, pageControl<QCheckBox>(&page, "_tileCheckbox")->height() / 2));
        QCOMPARE(int(picture->GetDataPlacing()), 1);
        QCOMPARE(picture->GetTileScale(), 3.902112f);
    }

    void onlyPicturesTile()
    {
        PageFixture f;
        f.canvas.view().select(f.canvas.addText(QRectF(10, 20, 100, 40)));
        addPicture(f, QRectF(10, 80, 50, 50));
        CCDImageSubView page;
        page.updateWithView(f.canvas.canvas);
        // The picture alone would allow tiling; the text selected with it turns this box and the
        // replacing one off, but not cropping.
        QVERIFY(!pageControl<QCheckBox>(&page, "_tileCheckbox")->isEnabled());
        QVERIFY(!pageControl<QCheckBox>(&page, "_replaceImageCheckbox")->isEnabled());
        QVERIFY(pageControl<QPushButton>(&page, "_cropButton")->isEnabled());
        // The crop button's command goes to the canvas, which opens the editor only for a picture.
        QTest::mouseClick(pageControl<QPushButton>(&page, "_cropButton"), Qt::LeftButton);
        QVERIFY(sw::ActionRouter::respondsTo(f.canvas.canvas, QStringLiteral("openImageEditorDialog:")));
        QVERIFY(!f.undo().canUndo());
        // Without a canvas there is nothing to crop, so the page must also cope with null here.
        page.updateWithView(nullptr);
        QVERIFY(!pageControl<QPushButton>(&page, "_cropButton")->isEnabled());
    }

    // The rotation field and slider show the first picture's angle, 0° too.
    void rotationShowsTheAngle_data()
    {
        QTest::addColumn<double>("radians");
        QTest::addColumn<QString>("field");
        QTest::addColumn<int>("slider");
        QTest::newRow("upright") << 0.0 << "0" << 0;
        QTest::newRow("quarter turn") << M_PI / 2 << "90" << 90;
        // The angle is shown with its sign, -45 and not 315, in line with the slider's range.
        QTest::newRow("negative") << -M_PI / 4 << "-45" << -45;
    }
    void rotationShowsTheAngle()
    {
        QFETCH(double, radians);
        QFETCH(QString, field);
        QFETCH(int, slider);
        PageFixture f;
        addPicture(f, QRectF(10, 20, 50, 50))->SetAngle(radians);
        CCDImageSubView page;
        auto* rotateSlider = pageControl<QSlider>(&page, "_rotateSlider");
        // Moved off 0 first; otherwise the upright row would pass even if the page never set the
        // slider. No canvas is attached yet, so the picture does not change.
        rotateSlider->setValue(30);
        page.updateWithView(f.canvas.canvas);
        QCOMPARE(pageControl<QLineEdit>(&page, "_rotateEdit")->text(), field);
        QCOMPARE(rotateSlider->value(), slider);
        // Setting the slider from code also emits its signal; this would catch the page writing
        // the angle back as an edit.
        QVERIFY(!f.undo().canUndo());
    }

    // A typed angle is turned into -180..180 and shown so on both; the slider's snapped angle in the field.
    void rotationFollowsWhatIsSet()
    {
        PageFixture f;
        CFTPicture* picture = addPicture(f, QRectF(10, 20, 50, 50));
        CCDImageSubView page;
        page.updateWithView(f.canvas.canvas);
        auto* field = pageControl<QLineEdit>(&page, "_rotateEdit");
        auto* slider = pageControl<QSlider>(&page, "_rotateSlider");
        // The typed digits must replace the angle shown; without this they would be added to it.
        field->selectAll();
        QTest::keyClicks(field, QStringLiteral("400"));
        QTest::keyClick(field, Qt::Key_Return);
        // 400 - 360 = 40. The model holds radians, so the degrees are rounded before comparing.
        QCOMPARE(qRound(picture->GetAngle() * 180 / M_PI), 40);
        QCOMPARE(field->text(), QStringLiteral("40"));
        QCOMPARE(slider->value(), 40);
        // 88 is close enough to a right angle to snap to 90, in the model as well as in the field.
        slider->setValue(88);
        QCOMPARE(qRound(picture->GetAngle() * 180 / M_PI), 90);
        QCOMPARE(field->text(), QStringLiteral("90"));
    }

    // A mask file that is no picture is named in a message; nothing changes.
    void aMaskFileThatIsNoPictureChangesNothing()
    {
        PageFixture f;
        addPicture(f, QRectF(10, 20, 40, 40));
        CCDImageSubView page;
        page.updateWithView(f.canvas.canvas);
        QTemporaryFile file;
        QVERIFY(file.open());
        file.write("not a picture");
        // The file stays open here, so the text must be written out before the page reads it by
        // name.
        file.flush();
        DialogScript script;
        // Both answers are queued before the call, in the order in which they are asked for: first
        // the file panel, then the message. finished() below shows that both were used.
        script.answerPanel(QStringLiteral("MaskPicture"), sw::DialogRunner::OKButton, {file.fileName()});
        script.answer(QStringLiteral("UnreadablePicture"), sw::DialogRunner::AlertFirstButtonReturn);
        page.openMaskImage();
        QVERIFY(script.finished());
        QVERIFY(!f.undo().canUndo());
    }
};

SW_TEST(TestImageSubView)
#include "tst_imagesubview.moc"
