// The properties window's pages restyle the element's default styles (what new
// components copy) with the selection, as the menus do, and outside the history:
// undo gives back the selection and the rest of the element, the default styles
// keep the last choice.
#include "PageTesting.h"
#include "TestSupport.h"
#include "foundation/CDDString.h"
#include "inspector/CCDFillLineSubView.h"
#include "inspector/CCDGraphicSubView.h"
#include "inspector/CCDTextSubView.h"
#include "inspector/ColorWell.h"

#include <QCheckBox>
#include <QComboBox>
#include <QRadioButton>

#include <functional>
#include <memory>

namespace {

// Works one control of a properties page at a time and checks how the history treats the change:
// undo and redo move the element, while its default styles keep the choice. pageActions() is the
// table of cases, each with a factory for its page and a function that operates the control. The
// data function hands out indexes into that table; the test makes the page, binds it to the
// canvas, acts within one step and compares archives taken before, after, undone and redone.
struct PageAction
{
    const char* name;
    std::function<sw::CCDPropertiesSubView*()> page;
    std::function<void(sw::CCDPropertiesSubView&)> act;
};

// Gives each table row a plain function that makes its page. The caller owns the result, and the
// test puts it into a unique_ptr at once.
template <class Page> sw::CCDPropertiesSubView* makePage()
{
    return new Page;
}

// The colour is set before the signal is emitted, so whoever reads the well on colorChosen finds
// the new colour.
void chooseColour(sw::CCDPropertiesSubView& page, const char* well, const QColor& colour)
{
    auto* chosen = pageControl<sw::ColorWell>(&page, well);
    chosen->setColor(colour);
    emit chosen->colorChosen();
}

// Built on first use and then kept unchanged, so an index from the data function names the same
// case later in the test.
const std::vector<PageAction>& pageActions()
{
    using Page = sw::CCDPropertiesSubView;
    static const std::vector<PageAction> actions = {
        {"fill and shadow: line width", makePage<sw::CCDGraphicSubView>,
         [](Page& p) { typeInto(pageControl<QLineEdit>(&p, "_lineWidthTextField"), QStringLiteral("3")); }},
        {"fill and shadow: opacity", makePage<sw::CCDGraphicSubView>,
         [](Page& p) {
             typeInto(pageControl<QLineEdit>(&p, "_fillOpacityTextField"), QStringLiteral("40"));
         }},
        {"fill and shadow: line style", makePage<sw::CCDGraphicSubView>,
         [](Page& p) {
             auto* styles = pageControl<QComboBox>(&p, "_lineStylePopup");
             // setCurrentIndex() does not emit activated(), which Qt keeps for a user's choice, so
             // the signal is sent by hand with the same index.
             styles->setCurrentIndex(3);
             emit styles->activated(3);
         }},
        {"fill and shadow: outline box", makePage<sw::CCDGraphicSubView>,
         [](Page& p) { pageControl<QCheckBox>(&p, "_lineCheckBox")->click(); }},
        {"fill and shadow: fill colour", makePage<sw::CCDGraphicSubView>,
         [](Page& p) { chooseColour(p, "_fillColorWell", Qt::red); }},
        {"fill and line: opacity", makePage<sw::CCDFillLineSubView>,
         [](Page& p) {
             typeInto(pageControl<QLineEdit>(&p, "m_fillOpacityTextField"), QStringLiteral("40"));
         }},
        {"fill and line: line width", makePage<sw::CCDFillLineSubView>,
         [](Page& p) { typeInto(pageControl<QLineEdit>(&p, "m_lineWidthTextField"), QStringLiteral("3")); }},
        {"text: size", makePage<sw::CCDTextSubView>,
         [](Page& p) { typeInto(pageControl<QLineEdit>(&p, "_textSizeTextField"), QStringLiteral("31")); }},
        {"text: colour", makePage<sw::CCDTextSubView>,
         [](Page& p) { chooseColour(p, "_textColorWell", Qt::red); }},
        {"text: alignment", makePage<sw::CCDTextSubView>,
         [](Page& p) { pageControl<QRadioButton>(&p, "_alignRight")->click(); }},
    };
    return actions;
}

} // namespace

class TestPageDefaultStyles : public QObject
{
    Q_OBJECT

private slots:
    void undoLeavesTheDefaultStyles_data()
    {
        QTest::addColumn<int>("row");
        for (size_t i = 0; i < pageActions().size(); ++i)
            QTest::newRow(pageActions()[i].name) << int(i);
    }

    void undoLeavesTheDefaultStyles()
    {
        QFETCH(int, row);
        const PageAction& action = pageActions()[size_t(row)];
        PageFixture f;
        f.addSelectedShape(QRectF(10, 20, 40, 40));
        // The element holds a shape and a text because the table has pages for both kinds.
        CFTAText* text = f.canvas.addText(QRectF(80, 20, 120, 40));
        text->SetString(CDDString(QStringLiteral("Title")));
        f.canvas.view().select(text);
        // The colour wells act while the canvas is its window's first responder.
        f.canvas.area.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&f.canvas.area));
        // Comes after the wait, because a widget holds the keyboard focus only while its window is
        // active.
        f.canvas.canvas->setFocus();
        std::unique_ptr<sw::CCDPropertiesSubView> page(action.page());
        page->updateWithView(f.canvas.canvas);
        // The two archives must cover separate parts: after undo this one has to return to its old
        // bytes while the one taken with true stays changed. If either included the other's part,
        // the comparisons below could not both hold.
        const QByteArray before = f.canvas.elementArchive(false);
        const QByteArray stylesBefore = f.canvas.elementArchive(true);
        // The whole action runs as one step, so the single undo() below is expected to take all of
        // it back.
        f.canvas.step([&] { action.act(*page); });
        const QByteArray after = f.canvas.elementArchive(false);
        const QByteArray chosen = f.canvas.elementArchive(true);
        // Both parts must really have changed; otherwise an action without effect would pass every
        // comparison after it.
        QVERIFY(after != before);
        QVERIFY(chosen != stylesBefore);
        f.undo().undo();
        QCOMPARE(f.canvas.elementArchive(false), before);
        // Compared with chosen, not stylesBefore: the last choice survives the undo.
        QCOMPARE(f.canvas.elementArchive(true), chosen);
        f.undo().redo();
        QCOMPARE(f.canvas.elementArchive(false), after);
        QCOMPARE(f.canvas.elementArchive(true), chosen);
    }
};

SW_TEST(TestPageDefaultStyles)
#include "tst_pagedefaultstyles.moc"
