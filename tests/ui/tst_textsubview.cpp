// The Text page over a real canvas: font sizes through the font manager,
// the circle-text angle on every component, circle-text notifications, the
// circle tab, controls of a picture-only selection.
#include "PageTesting.h"
#include "TestSupport.h"
#include "foundation/CDDString.h"
#include "inspector/CCDTextSubView.h"
#include "inspector/ColorWell.h"
#include "kernel/components/CFTACircleText.h"
#include "kernel/components/CFTTextExt.h"
#include "platform/NotificationCenter.h"
#include "platform/Strings.h"
#include "platform/UndoManager.h"
#include "platform/text/AttributeName.h"
#include "platform/text/AttributedString.h"
#include "platform/text/Font.h"
#include "platform/text/LayoutManager.h"
#include "platform/text/ParagraphStyle.h"
#include "platform/text/TextEditor.h"
#include "platform/text/TextStorage.h"
#include "platform/ui/ColorPanel.h"
#include "text/CCDFontManager.h"
#include "text/CCLayoutManager.h"

#include <QAction>
#include <QApplication>
#include <QRadioButton>
#include <QSlider>
#include <QStackedWidget>
#include <QToolButton>

#include <cmath>

using sw::CCDTextSubView;

namespace {

// A text typed with the Text tool: edited in place with nothing selected on the canvas, in
// the element's text style, DejaVu Sans 17.
struct TypedText
{
    CFTTextExt* text = nullptr;

    TypedText(PageFixture& f, const QString& characters)
    {
        f.canvas.element->getDefaultText()->GetText()->SetFont(sw::Font(QStringLiteral("DejaVuSans"), 17));
        CCDDocView* canvas = f.canvas.canvas;
        f.canvas.area.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&f.canvas.area));
        canvas->setFocus();
        f.canvas.view().mSelection.clear();
        f.canvas.view().mToolMode = kToolLinkedText;
        QTest::mouseClick(canvas, Qt::LeftButton, {}, canvas->pointToWidget().map(QPointF(60, 60)).toPoint());
        QVERIFY(canvas->firstResponder());
        QTest::keyClicks(canvas, characters);
        text = dynamic_cast<CFTTextExt*>(f.canvas.view().mCurrentComponent);
    }
    const sw::TextStorage& storage() const { return *text->getLayoutManager()->textStorage(); }
    double sizeAt(int index) const { return storage().attributesAt(index).font()->pointSize(); }
    QColor colourAt(int index) const
    {
        return storage().attributesAt(index).foregroundColor().value_or(QColor(Qt::black));
    }
};

} // namespace

class TestTextSubView : public QObject
{
    Q_OBJECT

    QList<float> m_sizes;

    // A linked text as the Text tool leaves it: one frame, its characters in one look.
    CFTTextExt* addLinkedText(PageFixture& f, const QRectF& frame, const sw::TextAttributes& look)
    {
        auto* text = new CFTTextExt();
        text->InitWithOneTextBlockHavingOrigin(
            {.x = frame.x(), .y = frame.y(), .width = frame.width(), .height = frame.height()});
        text->SetObjectData(
            QVariant::fromValue(CDDString(sw::AttributedString(QStringLiteral("Fresh"), look))));
        f.canvas.element->AddObject(text, 0, false);
        f.canvas.view().select(text);
        return text;
    }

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
        CFTComponent* text = f.canvas.addText(QRectF(10, 20, 100, 40));
        text->SetString(CDDString(QStringLiteral("Sleeve")));
        f.canvas.view().select(text);
        CCDTextSubView page;
        page.updateWithView(f.canvas.canvas);
        if (slider)
            pageControl<QSlider>(&page, "_textSizeSlider")->setValue(int(std::lround(value * 10)));
        else
            typeInto(pageControl<QLineEdit>(&page, "_textSizeTextField"), QLocale().toString(value));
        // The size goes to the editor as an argument, not through the shared font manager.
        QVERIFY(m_sizes.isEmpty());
        QCOMPARE(float(text->GetFont(nullptr)->pointSize()), applied);
        QCOMPARE(f.canvas.document->undoManager()->undoActionName(), swTr("CHANGE_FONT"));
        QCOMPARE(page.oldTextSize(), applied);
        QVERIFY(!CCDFontManager::shared()->getConvertSize());
        if (slider)
            QCOMPARE(pageControl<QLineEdit>(&page, "_textSizeTextField")->text(), QLocale().toString(value));
    }

    // Opened after the selection was made, the page shows the first text's size and
    // the colour its characters are drawn in (a linked text's frame answers white).
    void showsTheSelectionsSizeAndColour_data()
    {
        QTest::addColumn<bool>("linked");
        QTest::addColumn<QColor>("colour"); // of the characters; invalid: none named
        QTest::addColumn<QColor>("shown");
        QTest::newRow("simple text") << false << QColor() << QColor(Qt::black);
        QTest::newRow("linked text") << true << QColor() << QColor(Qt::black);
        QTest::newRow("red linked text") << true << QColor(Qt::red) << QColor(Qt::red);
    }
    void showsTheSelectionsSizeAndColour()
    {
        QFETCH(bool, linked);
        QFETCH(QColor, colour);
        QFETCH(QColor, shown);
        PageFixture f;
        sw::TextAttributes look;
        look.setFont(sw::Font(QStringLiteral("DejaVuSans"), 23));
        if (colour.isValid())
            look.setForegroundColor(colour);
        if (linked) {
            addLinkedText(f, QRectF(10, 20, 200, 60), look);
        } else {
            CFTAText* text = f.canvas.addText(QRectF(10, 20, 200, 60));
            text->SetString(CDDString(QStringLiteral("Fresh")));
            text->GetText()->SetFont(look.font().value());
            f.canvas.view().select(text);
        }
        CCDTextSubView page;
        page.updateWithView(f.canvas.canvas);
        QCOMPARE(pageControl<QLineEdit>(&page, "_textSizeTextField")->text(), QStringLiteral("23"));
        QCOMPARE(pageControl<QSlider>(&page, "_textSizeSlider")->value(), 230);
        QCOMPARE(pageControl<sw::ColorWell>(&page, "_textColorWell")->color(), shown);
    }

    // Typed with the Text tool, a text is edited with nothing selected on the canvas: the
    // page shows the size, colour and alignment at the caret, and a size or colour set there
    // is what the next letters take (Return in the size field gives the keys back to the
    // text), or with characters chosen, theirs.
    void theCaretOfATypedText()
    {
        PageFixture f;
        TypedText typed(f, QStringLiteral("abc"));
        QVERIFY(typed.text);
        QVERIFY(f.canvas.view().mSelection.empty());
        QWidget panel(nullptr, Qt::Tool);
        auto* page = new CCDTextSubView(&panel);
        page->updateWithView(f.canvas.canvas);
        auto* field = pageControl<QLineEdit>(page, "_textSizeTextField");
        auto* well = pageControl<sw::ColorWell>(page, "_textColorWell");
        QVERIFY(field->isEnabled());
        QCOMPARE(field->text(), QStringLiteral("17"));
        QVERIFY(well->isEnabled());
        QCOMPARE(well->color(), QColor(Qt::black));
        QVERIFY(pageControl<QRadioButton>(page, "_alignLeft")->isChecked());

        panel.show();
        panel.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&panel));
        field->setFocus();
        typeInto(field, QStringLiteral("24"));
        QTRY_COMPARE(QApplication::focusWidget(), f.canvas.canvas);
        QTest::keyClicks(f.canvas.canvas, QStringLiteral("def"));
        QCOMPARE(typed.sizeAt(2), 17.0);
        QCOMPARE(typed.sizeAt(3), 24.0);
        QCOMPARE(typed.sizeAt(5), 24.0);
        page->updateWithView(f.canvas.canvas);
        QCOMPARE(field->text(), QStringLiteral("24"));

        well->setColor(Qt::red);
        emit well->colorChosen();
        QTest::keyClicks(f.canvas.canvas, QStringLiteral("g"));
        QCOMPARE(typed.colourAt(6), QColor(Qt::red));
        QCOMPARE(typed.colourAt(5), QColor(Qt::black));

        // The characters chosen take the size and colour themselves; the page shows theirs.
        f.canvas.canvas->firstResponder()->setSelectedRange(sw::TextRange(0, 2));
        page->updateWithView(f.canvas.canvas);
        QCOMPARE(field->text(), QStringLiteral("17"));
        typeInto(field, QStringLiteral("30"));
        well->setColor(Qt::blue);
        emit well->colorChosen();
        QCOMPARE(typed.sizeAt(1), 30.0);
        QCOMPARE(typed.colourAt(1), QColor(Qt::blue));
        QCOMPARE(typed.sizeAt(2), 17.0);
        QCOMPARE(typed.colourAt(2), QColor(Qt::black));
    }

    // While a text is edited the alignment cells show the paragraph at the caret, and a cell
    // aligns that paragraph.
    void alignmentOfTheEditedParagraph()
    {
        PageFixture f;
        TypedText typed(f, QStringLiteral("Side A"));
        QVERIFY(typed.text);
        CCDTextSubView page;
        page.updateWithView(f.canvas.canvas);
        QVERIFY(pageControl<QRadioButton>(&page, "_alignLeft")->isChecked());
        pageControl<QRadioButton>(&page, "_alignRight")->click();
        const auto style = typed.storage().attributesAt(0).paragraphStyle();
        QVERIFY(style);
        QCOMPARE(style->alignment(), sw::ParagraphStyle::AlignRight);
        page.updateWithView(f.canvas.canvas);
        QVERIFY(pageControl<QRadioButton>(&page, "_alignRight")->isChecked());
        // Edited again after a double click, selected on the canvas, it shows the same.
        f.canvas.canvas->textDidEndEditing(*f.canvas.canvas->firstResponder(), sw::kTextMovementOther);
        page.updateWithView(f.canvas.canvas);
        f.canvas.view().mSelection = {typed.text};
        f.canvas.view().mCurrentComponent = typed.text;
        f.canvas.view().mOperation = ViewOper::kEditingText;
        f.canvas.canvas->startEditTextWithEvent(QPointF(62, 62));
        QVERIFY(f.canvas.canvas->firstResponder());
        page.updateWithView(f.canvas.canvas);
        QVERIFY(pageControl<QRadioButton>(&page, "_alignRight")->isChecked());
    }

    // A size too large for the frame (which keeps its size) shows as set, not as the
    // default font's; undo of a later size gives that size back.
    void sizeThatOverflowsStaysShown()
    {
        PageFixture f;
        sw::TextAttributes look;
        look.setFont(sw::Font(QStringLiteral("DejaVuSans"), 12));
        CFTTextExt* text = addLinkedText(f, QRectF(10, 20, 100, 40), look);
        CCDFontManager::install([&f](sw::FontManager&) { f.canvas.canvas->changeFont(nullptr); });
        CCDTextSubView page;
        page.updateWithView(f.canvas.canvas);
        auto* field = pageControl<QLineEdit>(&page, "_textSizeTextField");
        f.canvas.step([&] { typeInto(field, QStringLiteral("60")); });
        page.updateWithView(f.canvas.canvas);
        QCOMPARE(field->text(), QStringLiteral("60"));
        QCOMPARE(text->GetSizeY(), 40.0);
        f.canvas.step([&] { typeInto(field, QStringLiteral("14")); });
        f.undo().undo();
        page.updateWithView(f.canvas.canvas);
        QCOMPARE(field->text(), QStringLiteral("60"));
    }

    // While a text is edited in place, Ctrl+A in the size field (empty or not) selects
    // in that field: nothing else on the canvas is chosen to take the size typed next.
    void keysTypedInTheSizeFieldStayThere()
    {
        PageFixture f;
        CFTAText* other = f.canvas.addText(QRectF(10, 100, 100, 40));
        other->SetString(CDDString(QStringLiteral("Other")));
        CFTAText* edited = f.canvas.addText(QRectF(10, 20, 100, 40));
        edited->SetString(CDDString(QStringLiteral("Fresh")));
        f.canvas.view().select(edited);
        f.canvas.view().mCurrentComponent = edited;
        f.canvas.view().mOperation = ViewOper::kEditingText;
        f.canvas.canvas->startEditTextWithEvent(QPointF(20, 30));
        QVERIFY(edited->isEditing());
        QAction selectAll;
        sw::ActionRouter::adopt(&selectAll, QStringLiteral("selectAll:"));
        selectAll.setShortcut(QKeySequence::SelectAll);
        selectAll.setShortcutContext(Qt::ApplicationShortcut);
        f.canvas.area.addAction(&selectAll);

        QWidget panel(nullptr, Qt::Tool);
        // Like the main menu's items, shown in every window: sent along the key window's chain.
        panel.addAction(&selectAll);
        auto* page = new CCDTextSubView(&panel);
        page->updateWithView(f.canvas.canvas);
        panel.show();
        panel.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&panel));
        auto* field = pageControl<QLineEdit>(page, "_textSizeTextField");
        field->setFocus();
        for (const QString& text : {QString(), QStringLiteral("12")}) {
            field->setText(text);
            field->selectAll();
            QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
            QCOMPARE(f.canvas.view().mSelection, std::vector<CFTComponent*>{edited});
            QCOMPARE(field->selectedText(), text);
        }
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
        for (const CFTComponent* turned : f.canvas.view().mSelection)
            QVERIFY(std::fabs(turned->GetAngle() - 0.785398) < 1e-6);
        QVERIFY(std::fabs(shape->GetAngle() - 0.785398) < 1e-6);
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
        QCOMPARE(f.undo().undoActionName(), swTr("SET_SPACING_LINE"));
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
        QVERIFY(!f.undo().canUndo());
    }

    // A text typed with the Text tool, with its caret at the end or letters chosen: the Colors
    // panel shows the colour it would change there (not its own white), made before or after;
    // the Text page the colour and each spacing, of the paragraph at the caret (the text itself
    // answers 0 past its last letter), the one selected text's too with After paragraph.
    void valuesShownForTheCaret_data()
    {
        QTest::addColumn<QColor>("colour");  // of the typed letters; invalid: none named (black)
        QTest::addColumn<int>("chosen");     // letters chosen from the start; 0: the caret at the end
        QTest::addColumn<bool>("panelOpen"); // the Colors panel made before the typing
        QTest::addColumn<bool>("selected");  // the text also selected on the canvas
        QTest::newRow("black letters, caret") << QColor() << 0 << false << false;
        QTest::newRow("black letters, caret, panel open") << QColor() << 0 << true << false;
        QTest::newRow("red letters, caret") << QColor(Qt::red) << 0 << false << false;
        QTest::newRow("red letters chosen, panel open") << QColor(Qt::red) << 2 << true << false;
        QTest::newRow("selected text, caret") << QColor(Qt::blue) << 0 << false << true;
    }
    void valuesShownForTheCaret()
    {
        QFETCH(QColor, colour);
        QFETCH(int, chosen);
        QFETCH(bool, panelOpen);
        QFETCH(bool, selected);
        sw::ColorPanel::deleteShared();
        if (panelOpen)
            sw::ColorPanel::shared().setColor(Qt::white);
        PageFixture f;
        TypedText typed(f, QStringLiteral("Fokus"));
        QVERIFY(typed.text);
        sw::TextStorage& storage = *typed.text->getLayoutManager()->textStorage();
        sw::ParagraphStyle paragraph = sw::ParagraphStyle::defaultStyle();
        paragraph.setLineSpacing(3);
        paragraph.setParagraphSpacingBefore(4);
        paragraph.setParagraphSpacing(5);
        storage.beginEditing();
        storage.addAttribute(sw::AttributeName::ParagraphStyle, QVariant::fromValue(paragraph),
                             sw::TextRange(0, storage.length()));
        storage.addAttribute(sw::AttributeName::Kern, 1.5, sw::TextRange(0, storage.length()));
        if (colour.isValid())
            storage.addAttribute(sw::AttributeName::ForegroundColor, colour,
                                 sw::TextRange(0, storage.length()));
        storage.endEditing();
        if (selected)
            f.canvas.view().select(typed.text);
        f.canvas.canvas->firstResponder()->setSelectedRange(chosen ? sw::TextRange(0, chosen)
                                                                   : sw::TextRange(storage.length(), 0));
        const QColor shown = colour.isValid() ? colour : QColor(Qt::black);
        QCOMPARE(sw::ColorPanel::shared().color(), shown);

        CCDTextSubView page;
        page.updateWithView(f.canvas.canvas);
        QCOMPARE(pageControl<sw::ColorWell>(&page, "_textColorWell")->color(), shown);
        const std::pair<const char*, double> spacings[] = {{"_spacingCharacterTextField", 1.5},
                                                           {"_spacingLineTextField", 3},
                                                           {"_spacingBeforeParagraphTextField", 4},
                                                           {"_spacingAfterParagraphTextField", 5}};
        for (const auto& [name, value] : spacings)
            QCOMPARE(pageControl<QLineEdit>(&page, name)->text(), QLocale().toString(value));
        sw::ColorPanel::deleteShared();
    }

    // A colour typed into the Colors panel's field while letters are chosen: each colour it sends
    // on the way (#ff0 is yellow) reaches the letters, whose new colour leaves the field as typed,
    // and the letters end red.
    void colourTypedIntoThePanelReachesTheLetters()
    {
        PageFixture f;
        TypedText typed(f, QStringLiteral("Redwood"));
        QVERIFY(typed.text);
        f.canvas.canvas->firstResponder()->setSelectedRange(sw::TextRange(3, 4));
        sw::ColorPanel& panel = sw::ColorPanel::shared();
        QLineEdit* html = nullptr;
        for (QLineEdit* field : panel.findChildren<QLineEdit*>())
            if (field->text().startsWith(u'#'))
                html = field;
        QVERIFY(html);
        QCOMPARE(html->text(), QStringLiteral("#000000"));
        html->selectAll();
        QTest::keyClicks(html, QStringLiteral("#ff0000"));
        QCOMPARE(html->text(), QStringLiteral("#ff0000"));
        QCOMPARE(typed.colourAt(3), QColor(Qt::red));
        QCOMPARE(typed.colourAt(6), QColor(Qt::red));
        QCOMPARE(typed.colourAt(2), QColor(Qt::black));
        sw::ColorPanel::deleteShared();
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
