// The Fill & Shadow page over a real canvas: one named step per action over
// the whole selection, line-width marks, opacity keeping each fill colour,
// the shadow's polar form, the default styles, a picture dropped on the well.
#include "CatalogueTesting.h"
#include "DialogScript.h"
#include "PageTesting.h"
#include "TestSupport.h"
#include "inspector/CCDGraphicSubView.h"
#include "inspector/ColorWell.h"
#include "kernel/components/CFTDefComponentBox.h"
#include "platform/PasteboardTypes.h"
#include "platform/Strings.h"
#include "platform/picture/Image.h"
#include "platform/ui/ActionRouter.h"
#include "views/CCDImageView.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDropEvent>
#include <QMimeData>
#include <QSlider>
#include <QTemporaryDir>
#include <QTemporaryFile>

#include <cmath>

using sw::CCDGraphicSubView;

namespace {

// The grey level tells the test pictures apart in their data: the old fill, the file, the
// registered picture and the dropped data each use another one.
QByteArray png(int grey)
{
    return sw::test::pngBytes({8, 8}, QColor(grey, grey, grey));
}

// The drop data is a QMimeData, which is keyed by MIME type, so the application's own pasteboard
// types have to be translated first.
QString mime(const QString& type)
{
    return sw::PasteboardTypes::mimeType(type);
}

} // namespace

// Tests that use a page select their shapes first and then hand the canvas over, so the controls
// already reflect the selection when they are operated. The conversion tests call static functions
// and need neither.
class TestGraphicSubView : public QObject
{
    Q_OBJECT

private slots:
    void lineWidthIsOneNamedStepOverTheSelection()
    {
        PageFixture f;
        QList<CFTFilledBasicShape*> shapes;
        for (int i = 0; i < 3; ++i) {
            shapes << f.addSelectedShape(QRectF(10 + 50 * i, 20, 40, 40));
            // The widths 1, 2 and 3 differ on purpose, so the undo below has to restore each
            // shape's own value. Set directly on the shape, they leave no undo step.
            shapes.back()->SetLineWidth(1 + i);
        }
        CCDGraphicSubView page;
        page.updateWithView(f.canvas.canvas);
        typeInto(pageControl<QLineEdit>(&page, "_lineWidthTextField"), QStringLiteral("2"));
        for (CFTFilledBasicShape* shape : shapes)
            QCOMPARE(shape->GetStrokeWidth(), 2.0f);
        QCOMPARE(f.undo().undoActionName(), QStringLiteral("Change Line Width"));
        // The slider follows the typed width by mark and not by points: a width of 2 sits at mark
        // 4.
        QCOMPARE(pageControl<QSlider>(&page, "_lineWidthSlider")->value(), 4);
        f.undo().undo();
        for (int i = 0; i < 3; ++i)
            QCOMPARE(shapes[i]->GetStrokeWidth(), float(1 + i));
        // One undo empties the history, so the three shapes were changed in a single step.
        QVERIFY(!f.undo().canUndo());
        f.undo().redo();
        for (CFTFilledBasicShape* shape : shapes)
            QCOMPARE(shape->GetStrokeWidth(), 2.0f);
        // The default box takes the width too, outside the history.
        QCOMPARE(f.canvas.canvas->getDefComponent()->GetStrokeWidth(), 2.0f);
    }

    void lineWidthMarks_data()
    {
        // The slider has six marks for widths that are unevenly spread. A width in between is
        // given to one of them, as 0.8 is to mark 3.
        QTest::addColumn<double>("width");
        QTest::addColumn<int>("mark");
        QTest::newRow("hairline") << 0.1 << 1;
        QTest::newRow("half") << 0.5 << 2;
        QTest::newRow("just under one") << 0.8 << 3;
        QTest::newRow("two") << 2.0 << 4;
        QTest::newRow("five") << 5.0 << 5;
        QTest::newRow("wide") << 100.0 << 6;
    }
    void lineWidthMarks()
    {
        QFETCH(double, width);
        QFETCH(int, mark);
        QCOMPARE(CCDGraphicSubView::convertLineWidthToSliderMark(width), mark);
        // The width belonging to a mark must lead back to the same mark, or the slider would jump
        // after writing its own value.
        QCOMPARE(CCDGraphicSubView::convertLineWidthToSliderMark(CCDGraphicSubView::lineWidthOfMark(mark)),
                 mark);
    }

    void aSliderDragOfTenMarksIsOneStep()
    {
        PageFixture f;
        f.addSelectedShape(QRectF(10, 20, 40, 40));
        CCDGraphicSubView page;
        page.updateWithView(f.canvas.canvas);
        auto* slider = pageControl<QSlider>(&page, "_lineWidthSlider");
        slider->setSliderDown(true);
        for (int step = 0; step < 10; ++step)
            slider->setValue(1 + step % 6);
        slider->setSliderDown(false);
        f.undo().undo();
        // A single undo has to take back the whole drag; a second entry would mean that a move was
        // recorded by itself.
        QVERIFY(!f.undo().canUndo());
    }

    // Each component keeps its own colour: only the opacity changes.
    void opacityKeepsEachFillColour()
    {
        PageFixture f;
        CFTFilledBasicShape* red = f.canvas.addShape(QRectF(10, 20, 40, 40), Qt::red);
        CFTFilledBasicShape* blue = f.canvas.addShape(QRectF(60, 20, 40, 40), Qt::blue);
        red->SetFilled(true);
        f.canvas.view().select(red);
        f.canvas.view().select(blue);
        CCDGraphicSubView page;
        page.updateWithView(f.canvas.canvas);
        typeInto(pageControl<QLineEdit>(&page, "_fillOpacityTextField"), QStringLiteral("50"));
        // QColor::rgb() leaves out the alpha, so this compares the colour alone and the opacity is
        // checked separately below.
        QCOMPARE(red->GetFillColor()->toQColor().rgb(), QColor(Qt::red).rgb());
        QCOMPARE(blue->GetFillColor()->toQColor().rgb(), QColor(Qt::blue).rgb());
        // Colours carry 16 bits of opacity.
        QVERIFY(std::fabs(red->GetFillColor()->alpha() - 0.5) < 1e-4);
        // Half falls between two of the 65535 steps, about 7.6e-6 from the nearest, so an exact
        // comparison with 0.5 would fail.
        QVERIFY(std::fabs(blue->GetFillColor()->alpha() - 0.5) < 1e-4);
        QCOMPARE(pageControl<QSlider>(&page, "_fillOpacitySlider")->value(), 50);
        QCOMPARE(f.undo().undoActionName(), QStringLiteral("Change Opacity"));
        // The default box takes the new opacity along with the selection, as it does the line
        // width.
        QCOMPARE(f.canvas.canvas->getDefComponent()->GetOpacity(), 0.5f);
    }

    void shadowPolarForm_data()
    {
        // The angle is measured from the y axis towards x. An offset of (0, 5) is 0 degrees and
        // (5, 0) is 90; for (3, 4) the tangent is 3 / 4, which gives 36.8699.
        QTest::addColumn<double>("dx");
        QTest::addColumn<double>("dy");
        QTest::addColumn<double>("distance");
        QTest::addColumn<double>("degrees");
        QTest::newRow("three four five") << 3.0 << 4.0 << 5.0 << 36.8699;
        QTest::newRow("along x") << 5.0 << 0.0 << 5.0 << 90.0;
        QTest::newRow("along y") << 0.0 << 5.0 << 5.0 << 0.0;
        QTest::newRow("back") << 0.0 << -2.0 << 2.0 << 180.0;
    }
    void shadowPolarForm()
    {
        QFETCH(double, dx);
        QFETCH(double, dy);
        QFETCH(double, distance);
        QFETCH(double, degrees);
        const QPointF polar = CCDGraphicSubView::polarOfOffset(dx, dy);
        QVERIFY(std::fabs(polar.x() - distance) < 1e-4);
        QVERIFY(std::fabs(polar.y() - degrees) < 1e-4);
        // The way back has to use the same axis: x is the distance times the sine and y times the
        // cosine, so 5 at 36.8699 degrees gives 3 and 4 again.
        const QSizeF back = CCDGraphicSubView::offsetOfPolar(distance, degrees);
        QVERIFY(std::fabs(back.width() - dx) < 1e-5);
        QVERIFY(std::fabs(back.height() - dy) < 1e-5);
    }

    void typedShadowDirectionReachesShadowedComponentsOnly()
    {
        PageFixture f;
        CFTFilledBasicShape* shadowed = f.addSelectedShape(QRectF(10, 20, 40, 40));
        shadowed->SetHasShadow(true);
        shadowed->SetShadowOffset(3, 4);
        CFTFilledBasicShape* plain = f.addSelectedShape(QRectF(60, 20, 40, 40));
        // Remembered before the page sees the canvas, so that any write to the shape without a
        // shadow would show.
        const QSizeF plainOffset(plain->GetShadowOffsetX(), plain->GetShadowOffsetY());
        CCDGraphicSubView page;
        page.updateWithView(f.canvas.canvas);
        QCOMPARE(pageControl<QLineEdit>(&page, "_offset")->text(), QLocale().toString(5));
        QCOMPARE(pageControl<QLineEdit>(&page, "_angle")->text(), QLocale().toString(36.87));
        typeInto(pageControl<QLineEdit>(&page, "_angle"), QStringLiteral("90"));
        QCOMPARE(QSizeF(plain->GetShadowOffsetX(), plain->GetShadowOffsetY()), plainOffset);
        const QSizeF offset(shadowed->GetShadowOffsetX(), shadowed->GetShadowOffsetY());
        // Only the direction was typed, so the distance of 5 is kept and (3, 4) turns into (5, 0).
        // The bounds are absolute because the cosine of 90 degrees is not exactly 0 in floating
        // point.
        QVERIFY(std::fabs(offset.width() - 5) < 1e-5 && std::fabs(offset.height()) < 1e-5);
        QCOMPARE(pageControl<QSlider>(&page, "_angleSlider")->value(), 90);
    }

    void aFillSwitchedOffKeepsTheDefaultBoxVisible()
    {
        PageFixture f;
        f.addSelectedShape(QRectF(10, 20, 40, 40));
        CFTComponent* box = f.canvas.canvas->getDefComponent();
        // With no stroke, the fill is all that makes the default box visible. Switching it off
        // there too would make new shapes invisible.
        box->SetStroked(false);
        box->SetFilled(true);
        f.canvas.view().mToolMode = kToolRectangle;
        CCDGraphicSubView page;
        page.updateWithView(f.canvas.canvas);
        auto* fill = pageControl<QCheckBox>(&page, "_fillCheckBox");
        // Puts the check box into a known state, so that the click below can only switch it off.
        fill->setChecked(true);
        // The click goes near the left edge, where the indicator is. A check box reacts only over
        // its indicator and label, which the middle of a wide widget can miss.
        QTest::mouseClick(fill, Qt::LeftButton, {}, QPoint(4, fill->height() / 2));
        QVERIFY(!fill->isChecked());
        // The two results differ on purpose: the selected shape loses its fill while the default
        // box keeps it.
        QVERIFY(box->IsFilled());
        QVERIFY(!f.canvas.view().mSelection.front()->IsFilled());
    }

    void aNumberOutOfRangeIsRefused_data()
    {
        // Four rows are numbers outside their field's range, among them a line width half a point
        // too large. The last is no number at all, and the same alert answers them all.
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("text");
        QTest::newRow("line too wide") << "_lineWidthTextField"
                                       << "100.5";
        QTest::newRow("negative line") << "_lineWidthTextField"
                                       << "-1";
        QTest::newRow("opacity over") << "_fillOpacityTextField"
                                      << "101";
        QTest::newRow("blur far") << "_blurRadius"
                                  << "1001";
        QTest::newRow("no number") << "_offset"
                                   << "x";
    }
    void aNumberOutOfRangeIsRefused()
    {
        QFETCH(QString, field);
        QFETCH(QString, text);
        PageFixture f;
        CFTFilledBasicShape* shape = f.addSelectedShape(QRectF(10, 20, 40, 40));
        // Without a shadow on the first component the blur and offset fields are disabled, and
        // their rows could not be typed.
        shape->SetHasShadow(true);
        CCDGraphicSubView page;
        page.updateWithView(f.canvas.canvas);
        auto* edit = page.findChild<QLineEdit*>(field);
        const QString shown = edit->text();
        DialogScript script;
        script.answer(QStringLiteral("InvalidNumber"), sw::DialogRunner::AlertFirstButtonReturn);
        typeInto(edit, text);
        QVERIFY(script.finished());
        QVERIFY(!f.undo().canUndo());
        // The refused text must not stay in the field, since it would then differ from what the
        // shape really has.
        QCOMPARE(edit->text(), shown);
    }

    void aFileThatIsNoPictureChangesNothing()
    {
        PageFixture f;
        f.addSelectedShape(QRectF(10, 20, 40, 40));
        QTemporaryFile file;
        QVERIFY(file.open());
        file.write("not a picture");
        // The page opens the file by its name, so the bytes have to leave the write buffer first.
        file.flush();
        CCDGraphicSubView page;
        page.updateWithView(f.canvas.canvas);
        DialogScript script;
        // The two answers are scripted in the order the dialogs appear: the panel hands over the
        // file, and then the alert reports that it cannot be read.
        script.answerPanel(QStringLiteral("FillPicture"), sw::DialogRunner::OKButton, {file.fileName()});
        script.answer(QStringLiteral("UnreadablePicture"), sw::DialogRunner::AlertFirstButtonReturn);
        page.browseButtonPopupAction();
        QVERIFY(script.finished());
        QVERIFY(!f.undo().canUndo());
    }

    void aHiddenOrDisabledWellLetsGo()
    {
        PageFixture f;
        f.addSelectedShape(QRectF(10, 20, 40, 40));
        CCDGraphicSubView page;
        // Only a widget that has been shown receives a hide event, which the second half of the
        // test relies on.
        page.show();
        page.updateWithView(f.canvas.canvas);
        auto* well = pageControl<sw::ColorWell>(&page, "_lineColorWell");
        QTest::mouseClick(well, Qt::LeftButton);
        QVERIFY(well->isActive());
        QVERIFY(page.colorActive());
        well->setEnabled(false);
        QVERIFY(!well->isActive());
        well->setEnabled(true);
        // Activated once more, since disabling has already released the well and hiding would
        // otherwise have nothing to prove.
        well->activate();
        page.hide();
        QVERIFY(!well->isActive());
        // The page's own answer has to follow the well; a stale true would claim that a colour is
        // still being edited here.
        QVERIFY(!page.colorActive());
    }

    // The fourth scaling item tiles without touching the filling mode; the
    // others set the mode and stop tiling.
    void scalingItems_data()
    {
        // The index counts from 0, so 3 is the fourth item. Its row expects mode 2, the one set
        // beforehand, whereas item 1 has to change the mode to 1.
        QTest::addColumn<int>("item");
        QTest::addColumn<bool>("tiled");
        QTest::addColumn<int>("mode");
        QTest::newRow("tile") << 3 << true << 2;
        QTest::newRow("mode 1") << 1 << false << 1;
    }
    void scalingItems()
    {
        QFETCH(int, item);
        QFETCH(bool, tiled);
        QFETCH(int, mode);
        PageFixture f;
        CFTFilledBasicShape* shape = f.addSelectedShape(QRectF(10, 20, 40, 40));
        shape->SetFillingType(fillType(1)); // a picture fill, which can tile
        shape->SetFillingStyle(fillingMode(2));
        // Each row starts from the opposite placing, so the item has to change it for the test to
        // pass.
        shape->SetDataPlacing(placingMode(tiled ? 0 : 1));
        // Guards the starting point: a placing of 1 means tiled, and the shape must not be in the
        // expected state yet.
        QCOMPARE(shape->GetDataPlacing() == 1, !tiled);
        CCDGraphicSubView page;
        page.updateWithView(f.canvas.canvas);
        auto* scaling = pageControl<QComboBox>(&page, "_scaleStyle");
        // Setting the index from code does not emit activated(), so the action has to be called by
        // hand afterwards.
        scaling->setCurrentIndex(item);
        page.scaleStylePopupAction();
        QVERIFY((shape->GetDataPlacing() == 1) == tiled && int(shape->GetFillingStyle()) == mode);
    }

    // A first component that cannot be filled disables the fill controls; one
    // without a shadow disables the shadow's controls but its box.
    void controlsFollowTheFirstComponent()
    {
        PageFixture f;
        CFTFilledBasicShape* line = f.addSelectedShape(QRectF(10, 20, 40, 0));
        line->setType(compType(38));
        // This second shape is an ordinary one. It must not enable the fill controls again,
        // because the first component decides.
        f.addSelectedShape(QRectF(60, 20, 40, 40));
        CCDGraphicSubView page;
        page.updateWithView(f.canvas.canvas);
        for (const char* name : {"_fillCheckBox", "_fillColorWell", "_fillOpacitySlider",
                                 "_fillOpacityTextField", "_shadowColorWell", "_offset", "_offsetStepper",
                                 "_angle", "_angleSlider", "_blurRadius", "_blurRadiusSlider"})
            QVERIFY2(!pageControl<QWidget>(&page, name)->isEnabled(), name);
        // Line controls and the shadow's own check box stay usable; without that box a shadow
        // could never be switched on from here.
        for (const char* name : {"_enableShadow", "_lineCheckBox", "_lineWidthTextField"})
            QVERIFY2(pageControl<QWidget>(&page, name)->isEnabled(), name);
        QVERIFY(!f.undo().canUndo());
    }

    // What the catalogues, the file manager and the import panes drop on the
    // picture well becomes every selected component's fill picture, one step.
    void aPictureDroppedOnTheWellFillsTheSelection_data()
    {
        // Three ways to describe the picture, each put into the drop only when its column says so:
        // a name, raw image data, and a reference to the file the data came from.
        QTest::addColumn<QString>("named");
        QTest::addColumn<bool>("withImage");
        QTest::addColumn<QString>("reference");
        QTest::addColumn<QString>("filled"); // the fill picture's name after the drop; "-": unchanged
        QTest::newRow("a file by name") << "PREFIX_FILE%1" << false << ""
                                        << "PREFIX_FILE%1";
        QTest::newRow("a registered full-size picture") << "FULLSIZE_fill" << false << ""
                                                        << "FULLSIZE_fill";
        // Raw data has no name of its own. The reference supplies the path, so the fill ends up
        // named as if the file had been dropped by name.
        QTest::newRow("picture data with its file") << "" << true << "%1"
                                                    << "PREFIX_FILE%1";
        QTest::newRow("a missing file") << "PREFIX_FILE/no/such.png" << false << ""
                                        << "-";
        QTest::newRow("an unknown full-size name") << "FULLSIZE_nothing" << false << ""
                                                   << "-";
    }
    void aPictureDroppedOnTheWellFillsTheSelection()
    {
        QFETCH(QString, named);
        QFETCH(bool, withImage);
        QFETCH(QString, reference);
        QFETCH(QString, filled);
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("fill.png"));
        QVERIFY(sw::test::writeTestFile(file, png(40)));
        // "%1" stands for the picture file's path.
        const auto withFile = [&file](QString text) { return text.replace(QStringLiteral("%1"), file); };
        const std::shared_ptr<sw::Image> registered = sw::Image::fromData(png(60));
        // Registers the picture under this name, which is all that the second row's drop carries.
        QVERIFY(registered->setName(QStringLiteral("FULLSIZE_fill")));

        PageFixture f;
        const std::shared_ptr<sw::Image> old = sw::Image::fromData(png(200));
        QList<CFTFilledBasicShape*> shapes;
        for (int i = 0; i < 2; ++i) {
            shapes << f.addSelectedShape(QRectF(10 + 50 * i, 20, 40, 40));
            shapes.back()->SetFilled(true);
            shapes.back()->SetFillingType(fillType(1));
            shapes.back()->SetFillingPicture(old, CDDString());
        }
        // Later comparisons use the pointer the getter returns, not old, because they check that
        // very same value again.
        const std::shared_ptr<sw::Image> before = shapes.front()->GetFillingPicture();
        QVERIFY(before);
        CCDGraphicSubView page;
        page.updateWithView(f.canvas.canvas);
        auto* well = pageControl<CCDImageView>(&page, "_imageContainer");
        QVERIFY(well->isEnabled());
        // The well has to show the present fill first, which also confirms that the first
        // component counts as fillable with a picture.
        QVERIFY(well->image());

        QMimeData data;
        if (!named.isEmpty())
            data.setData(mime(sw::PasteboardTypes::NamedImage), withFile(named).toUtf8());
        if (withImage)
            data.setData(QStringLiteral("image/png"), png(120));
        if (!reference.isEmpty())
            data.setData(mime(sw::PasteboardTypes::DataReference), withFile(reference).toUtf8());
        // The events are sent straight to the well without a real drag. They only point to the
        // data, which therefore has to outlive both.
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(well, &enter);
        // The well accepts the drag in every row, also for a name that leads nowhere; whether
        // there is a picture is settled at the drop.
        QVERIFY(enter.isAccepted());
        QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(well, &drop);

        if (filled == QStringLiteral("-")) {
            // A name that cannot be resolved must leave no empty undo step behind, and both shapes
            // keep their old picture.
            QVERIFY(!f.undo().canUndo());
            for (CFTFilledBasicShape* shape : shapes)
                QCOMPARE(shape->GetFillingPicture(), before);
            return;
        }
        for (CFTFilledBasicShape* shape : shapes) {
            QVERIFY(shape->GetFillingPicture());
            QCOMPARE(shape->GetFillingPicture()->name(), withFile(filled));
        }
        QCOMPARE(f.undo().undoActionName(), swTr("SET_FILLING_IMAGE"));
        f.undo().undo();
        // Both shapes were filled in one step, so a single undo empties the history and restores
        // each former picture.
        QVERIFY(!f.undo().canUndo());
        for (CFTFilledBasicShape* shape : shapes)
            QCOMPARE(shape->GetFillingPicture(), before);
    }
};

// The test class is declared in this source file, so its generated meta-object code has to be
// included at the end, after the class is complete.
SW_TEST(TestGraphicSubView)
#include "tst_graphicsubview.moc"
