// The preview of an import pane without its view: records joined by "\n" never
// wrap, others wrap at the view's width; the text a drag makes and the
// component it becomes.
#include "TestSupport.h"
#include "import/DataTextPreview.h"
#include "import/ImportRecordFormatter.h"
#include "kernel/components/CFTTextBlock.h"
#include "kernel/components/CFTTextExt.h"
#include "platform/text/AttributeName.h"
#include "platform/text/Font.h"
#include "platform/text/LayoutManager.h"
#include "platform/text/ParagraphStyle.h"
#include "platform/text/TextContainer.h"
#include "platform/text/TextStorage.h"

namespace {

// The names are long enough that one record nearly fills or exceeds a view 150 wide, which the
// wrapping test relies on.
QVariantList tracks(int count)
{
    QVariantList list;
    for (int i = 1; i <= count; ++i)
        list.append(QVariantMap{{"Name", QStringLiteral("A fairly long track title %1").arg(i)},
                                {"Total Time", "3:20"}});
    return list;
}

// Leaves out the extra fragment a layout manager adds for the empty line after a final newline, so
// only lines that hold text are counted.
int lineCount(DataTextPreview& preview)
{
    int lines = 0;
    for (const sw::LineFragment& line : preview.layoutManager().lineFragments())
        lines += line.isExtraLineFragment ? 0 : 1;
    return lines;
}

} // namespace

class TestDataTextPreview : public QObject
{
    Q_OBJECT
private slots:
    // A lines value of -1 means that no exact number is expected, since where the text wraps
    // depends on the font's measurements.
    void wrapping_data()
    {
        QTest::addColumn<QString>("delimiter");
        QTest::addColumn<bool>("wraps");
        QTest::addColumn<double>("containerWidth");
        QTest::addColumn<int>("lines");
        QTest::newRow("one record a line never wraps") << "\n"
                                                       << false << DataTextPreview::kUnwrappedSize << 6;
        QTest::newRow("records run on and wrap") << ", " << true << 150.0 << -1;
    }
    void wrapping()
    {
        QFETCH(QString, delimiter);
        QFETCH(bool, wraps);
        QFETCH(double, containerWidth);
        QFETCH(int, lines);
        DataTextPreview preview;
        // The width is set before the text here; aWrappingTextFollowsTheViewsWidth() covers a
        // change that comes afterwards.
        preview.setViewWidth(150);
        preview.setDataText(ImportRecordFormatter::formatList(tracks(6), "#SN\t#SD", delimiter),
                            QString("#SN\t#SD"), delimiter);
        QCOMPARE(preview.wraps(), wraps);
        QCOMPARE(preview.textContainer().size().width(), containerWidth);
        if (lines >= 0) {
            // Six records joined by newlines give exactly six lines, and the content is wider than
            // the view because none of them was broken.
            QCOMPARE(lineCount(preview), lines);
            QVERIFY(preview.getContSizeX() > 150);
        } else {
            // Run together, the six records need more than six lines. The content width stays near
            // the 150 of the view; the upper bound of 200 tells it apart from unwrapped text.
            QVERIFY(lineCount(preview) > 6);
            QVERIFY(preview.getContSizeX() >= 150);
            QVERIFY(preview.getContSizeX() < 200);
        }
        QVERIFY(preview.getContSizeY() > 0);
    }

    void aWrappingTextFollowsTheViewsWidth()
    {
        DataTextPreview preview;
        preview.setViewWidth(150);
        preview.setDataText(sw::AttributedString("a, b"), std::nullopt, QString(", "));
        preview.setViewWidth(300);
        QCOMPARE(preview.textContainer().size().width(), 300.0);
        // Changing the delimiter to a newline switches wrapping off, after which the container
        // keeps its unwrapped width whatever the view's width becomes.
        preview.setDataText(sw::AttributedString("a\nb"), std::nullopt, QString("\n"));
        preview.setViewWidth(120);
        QCOMPARE(preview.textContainer().size().width(), DataTextPreview::kUnwrappedSize);
    }

    // Passing nullopt means "leave as it is". Only the text changes in the second call, and
    // wrapping still follows the delimiter kept from the first.
    void formatAndDelimiterAreKeptUntilReplaced()
    {
        DataTextPreview preview;
        preview.setDataText(sw::AttributedString("x"), QString("#SN"), QString(", "));
        preview.setDataText(sw::AttributedString("y"), std::nullopt, std::nullopt);
        QCOMPARE(preview.formatString(), QString("#SN"));
        QCOMPARE(preview.delimiterString(), QString(", "));
        QVERIFY(preview.wraps());
        QCOMPARE(preview.textStorage().string(), QString("y"));
    }

    void textInTheUserFont()
    {
        DataTextPreview preview;
        sw::AttributedString text("1\tIntro\n2\tA much longer title");
        sw::TextAttributes styled;
        styled.setParagraphStyle(sw::ParagraphStyle());
        // Puts a plain paragraph style on the whole text, so the check at the end can tell tab
        // stops set by createTextWithFontSize() from the default ones.
        text.setAttributes(styled, sw::TextRange(0, text.length()));
        preview.setDataText(text, QString("#NO\t#SN"), QString("\n"));
        const auto made = preview.createTextWithFontSize(6);
        QVERIFY(made);
        QCOMPARE(made->string(), text.string());
        // The first record with its newline takes indexes 0 to 7, so 0 lies in the first record,
        // 10 in the second, and the last index shows that the font reaches the end.
        for (int index : {0, 10, made->length() - 1}) {
            const auto font = made->attributesAt(index).get<sw::Font>(sw::AttributeName::Font);
            QVERIFY(font);
            QCOMPARE(font->pointSize(), 6.0);
        }
        const auto style = made->attributesAt(0).get<sw::ParagraphStyle>(sw::AttributeName::ParagraphStyle);
        QVERIFY(style);
        // The tab between number and title needs stops suited to the text, so the default stops
        // must have been replaced.
        QVERIFY(style->tabStops() != sw::ParagraphStyle().tabStops());
    }

    // The format and delimiter come from the preview, set by setDataText(), while the text and
    // size are those passed to createComponentWithText().
    void componentHoldsTheTextFormatAndDelimiter()
    {
        DataTextPreview preview;
        preview.setDataText(sw::AttributedString("Intro"), QString("#SN"), QString("\n"));
        const auto component =
            preview.createComponentWithText(sw::AttributedString("Intro"), QSizeF(200, 40));
        QVERIFY(component);
        QCOMPARE(component->GetFormatString().string(), QString("#SN"));
        QCOMPARE(component->GetDelimiterString().string(), QString("\n"));
        QCOMPARE(component->blockCount(), 1);
        const CFTTextBlock* frame = component->getBlockAtPos(0);
        // The frame takes the requested size, 200 by 40. The literals are floats to match the type
        // the block returns.
        QCOMPARE(frame->getMaxSnapXFrom(), 200.0f);
        QCOMPARE(frame->getMaxSnapYFrom(), 40.0f);
        QCOMPARE(component->GetTextBlock()->getContents()->string(), QString("Intro"));
    }
};

SW_TEST(TestDataTextPreview)
#include "tst_datatextpreview.moc"
