// The Text page over a real canvas: font sizes through the font manager,
// the circle-text angle on every component, circle-text notifications, the
// circle tab, controls of a picture-only selection.
#include "PageTesting.h"
#include "TestSupport.h"
#include "inspector/CCDTextSubView.h"
#include "kernel/components/CFTACircleText.h"
#include "platform/NotificationCenter.h"
#include "text/CCDFontManager.h"

#include <QSlider>
#include <QStackedWidget>
#include <QToolButton>

#include <cmath>

using sw::CCDTextSubView;

class TestTextSubView : public QObject
{
    Q_OBJECT

    QList<float> m_sizes;

    CFTACircleText* addCircleText(PageFixture& f, double x)
    {
        auto* text = new CFTACircleText(x, 20, 80, 80, f.canvas.element->getDefaultText());
        f.canvas.element->AddObject(text, 0, false);
        f.canvas.view().select(text);
        return text;
    }

private slots:
    void init()
    {
        m_sizes.clear();
        CCDFontManager::install([this](sw::FontManager& manager) {
            auto& fonts = static_cast<CCDFontManager&>(manager);
            QVERIFY(fonts.getConvertSize());
            QVERIFY(fonts.getIsAbsoluteSize());
            m_sizes << fonts.getFontSize();
        });
    }

    void fontSizes_data()
    {
        QTest::addColumn<bool>("slider");
        QTest::addColumn<double>("value");
        QTest::addColumn<float>("applied");
        QTest::newRow("slider rounds") << true << 11.6 << 12.0f;
        QTest::newRow("slider rounds half away") << true << 12.5 << 13.0f;
        QTest::newRow("field keeps fraction") << false << 11.6 << 11.6f;
    }
    void fontSizes()
    {
        QFETCH(bool, slider);
        QFETCH(double, value);
        QFETCH(float, applied);
        PageFixture f;
        f.canvas.view().select(f.canvas.addText(QRectF(10, 20, 100, 40)));
        CCDTextSubView page;
        page.updateWithView(f.canvas.canvas);
        if (slider)
            pageControl<QSlider>(&page, "_textSizeSlider")->setValue(int(std::lround(value * 10)));
        else
            typeInto(pageControl<QLineEdit>(&page, "_textSizeTextField"), QLocale().toString(value));
        QCOMPARE(m_sizes, QList<float>{applied});
        QCOMPARE(page.oldTextSize(), applied);
        QVERIFY(!CCDFontManager::shared()->getConvertSize());
        if (slider)
            QCOMPARE(pageControl<QLineEdit>(&page, "_textSizeTextField")->text(), QLocale().toString(value));
    }

    void circleAngleTurnsEveryComponent()
    {
        PageFixture f;
        addCircleText(f, 10);
        CFTFilledBasicShape* shape = f.addSelectedShape(QRectF(120, 20, 40, 40));
        CCDTextSubView page;
        page.updateWithView(f.canvas.canvas);
        QCOMPARE(pageControl<QStackedWidget>(&page, "_tabView")->currentIndex(), 0);
        typeInto(pageControl<QLineEdit>(&page, "_circleTextAngleTextField"), QStringLiteral("45"));
        QCOMPARE(f.stub.selectors(), (QStringList{"setAngle:forObject:", "setAngle:forObject:"}));
        QCOMPARE(f.stub.sent[1].component, shape);
        for (const SentCommand& sent : f.stub.sent)
            QVERIFY(std::fabs(sent.value.toDouble() - 0.785398) < 1e-6);
        QCOMPARE(f.undo().undoActionName(), QStringLiteral("Set Angle"));
    }

    void lineSpacingTellsEachCircleTextOnce()
    {
        PageFixture f;
        addCircleText(f, 10);
        f.canvas.view().select(f.canvas.addText(QRectF(120, 20, 100, 40)));
        int posted = 0;
        QObject observer;
        sw::NotificationCenter::defaultCenter().addObserver(
            &observer, QStringLiteral("CircleTextLineSpacing"), f.canvas.canvas,
            [&posted](const sw::Notification&) { ++posted; });
        CCDTextSubView page;
        page.updateWithView(f.canvas.canvas);
        typeInto(pageControl<QLineEdit>(&page, "_spacingLineTextField"), QStringLiteral("3"));
        QCOMPARE(posted, 1);
        QCOMPARE(f.stub.sent.size(), 2);
    }

    void onlyCircleTextsShowTheCircleTab()
    {
        PageFixture f;
        addCircleText(f, 10);
        addCircleText(f, 100);
        CCDTextSubView page;
        page.updateWithView(f.canvas.canvas);
        QCOMPARE(pageControl<QStackedWidget>(&page, "_tabView")->currentIndex(), 1);
        // The arrangement controls and lists are off for circle texts.
        QVERIFY(!pageControl<QToolButton>(&page, "_listsPopUpButton")->isEnabled());
    }

    void shapesDisableTheTextControlsButLists()
    {
        PageFixture f;
        f.addSelectedShape(QRectF(10, 20, 40, 40));
        CCDTextSubView page;
        page.updateWithView(f.canvas.canvas);
        QVERIFY(!pageControl<QLineEdit>(&page, "_spacingLineTextField")->isEnabled());
        QVERIFY(pageControl<QToolButton>(&page, "_listsPopUpButton")->isEnabled());
        QVERIFY(f.stub.sent.isEmpty());
        QVERIFY(!f.undo().canUndo());
    }

    void twoComponentsKeepTheShownSpacings()
    {
        PageFixture f;
        f.canvas.view().select(f.canvas.addText(QRectF(10, 20, 100, 40)));
        CCDTextSubView page;
        page.updateWithView(f.canvas.canvas);
        auto* field = pageControl<QLineEdit>(&page, "_spacingLineTextField");
        field->setText(QStringLiteral("7"));
        f.canvas.view().select(f.canvas.addText(QRectF(10, 80, 100, 40)));
        page.updateWithView(f.canvas.canvas);
        QCOMPARE(field->text(), QStringLiteral("7"));
    }
};

SW_TEST(TestTextSubView)
#include "tst_textsubview.moc"
