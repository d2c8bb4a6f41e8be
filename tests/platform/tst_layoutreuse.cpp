// Laying out again after edits keeps the paragraphs an edit cannot change: whatever it keeps,
// the lines, their rectangles and every glyph's place must be those of a fresh layout.
#include "LayoutTestSupport.h"
#include "TestSupport.h"
#include "TextKitTesting.h"

#include "platform/text/LayoutManager.h"

using namespace layouttest;
using sw::TextRange;

namespace {

// One step of a script: replace characters, or (with a size) restyle them in DejaVu Sans of
// that size; then, when asked, lay out before the next step.
struct Edit
{
    int location = 0;
    int length = 0;
    QString text;
    // Above 0 the step restyles and `text` is ignored; at 0 it replaces characters.
    qreal restyleSize = 0;
    // False lets the next step arrive while the layout still has this one to catch up with.
    bool layOutAfter = true;
};

Edit replace(int location, int length, const QString& text, bool layOutAfter = true)
{
    return Edit{location, length, text, 0, layOutAfter};
}

Edit restyle(int location, int length, qreal size)
{
    return Edit{location, length, QString(), size, true};
}

// Twelve paragraphs of three to four lines, through two short containers into a third.
QString paragraphs()
{
    QString text;
    // The excerpts grow by 7 characters from one paragraph to the next, 120 up to 197, and the
    // number differs too, so a paragraph kept in the wrong place shows up in the comparison.
    for (int i = 0; i < 12; ++i)
        text += QStringLiteral("Paragraph %1 of the booklet: ").arg(i) + sampleText().left(120 + 7 * i) +
                QLatin1Char('\n');
    return text;
}

// The start of paragraph n of paragraphs().
int paragraphStart(int n)
{
    // Steps over one newline per paragraph: n = 0 gives 0, n = 1 the position after the first
    // newline. n must not exceed 12; past the last newline the search fails and the result falls
    // back to 0. Positions refer to the text before any edit.
    int start = 0;
    for (int i = 0; i < n; ++i)
        start = int(paragraphs().indexOf(QLatin1Char('\n'), start)) + 1;
    return start;
}

// All three have the same width, so a paragraph that moves on to another container can keep its
// line breaks. The last is tall enough to take the rest of the text.
const QList<QSizeF> kContainers{QSizeF(220, 160), QSizeF(220, 200), QSizeF(220, 5000)};

// Every line fragment, glyph cluster and character position, as text.
QStringList snapshot(sw::LayoutManager& layout, const QList<sw::TextContainer*>& containers)
{
    // Text rather than structures, so that a failed comparison names the line, cluster or
    // character that differs. Numbers carry six significant digits, which hides differences finer
    // than that.
    QStringList result;
    auto rect = [](const QRectF& r) {
        return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
    };
    // Containers are given by their index, since the two flows being compared own different
    // container objects.
    for (const sw::LineFragment& line : layout.lineFragments())
        result << QStringLiteral("line %1+%2 in %3 at %4 used %5 baseline %6%7%8")
                      .arg(line.characterRange.location)
                      .arg(line.characterRange.length)
                      .arg(containers.indexOf(line.container))
                      .arg(rect(line.rect), rect(line.usedRect))
                      .arg(line.baseline)
                      .arg(line.hyphenated ? QStringLiteral(" hyphenated") : QString())
                      .arg(line.isExtraLineFragment ? QStringLiteral(" extra") : QString());
    const int length = layout.textStorage()->length();
    for (const sw::GlyphCluster& cluster : layout.glyphClusters(TextRange(0, length)))
        result << QStringLiteral("cluster %1 line %2 at %3,%4 advance %5")
                      .arg(cluster.characterRange.location)
                      .arg(cluster.lineIndex)
                      .arg(cluster.location.x())
                      .arg(cluster.location.y())
                      .arg(cluster.advance);
    for (int index = 0; index < length; ++index) {
        const QPointF location = layout.locationForCharacter(index);
        result << QStringLiteral("character %1 at %2,%3").arg(index).arg(location.x()).arg(location.y());
    }
    // Two layouts that stopped at different characters must not pass as equal.
    result << QStringLiteral("first unlaid %1").arg(layout.firstUnlaidCharacterIndex());
    return result;
}

// The pointers remain owned by the flow, which has to outlive the list.
QList<sw::TextContainer*> containersOf(const Flow& f)
{
    QList<sw::TextContainer*> result;
    for (const auto& container : f.containers)
        result << container.get();
    return result;
}

} // namespace

Q_DECLARE_METATYPE(QList<Edit>)

class TestLayoutReuse : public QObject
{
    Q_OBJECT
private slots:
    // Positions come from the unedited text, so a later step has to allow for what an earlier one
    // inserted. p7 - 1 is the newline that ends paragraph 6: replacing or deleting it joins two
    // paragraphs.
    void relayoutEqualsFreshLayout_data()
    {
        QTest::addColumn<QList<Edit>>("edits");
        QTest::addColumn<float>("hyphenation");
        const int p3 = paragraphStart(3);
        const int p6 = paragraphStart(6);
        const int p7 = paragraphStart(7);
        const int p11 = paragraphStart(11);
        const QString word = QStringLiteral("x");
        QTest::newRow("character typed mid-paragraph") << QList<Edit>{replace(p6 + 40, 0, word)} << 0.f;
        QTest::newRow("character deleted mid-paragraph")
            << QList<Edit>{replace(p6 + 40, 1, QString())} << 0.f;
        QTest::newRow("typed and taken out again")
            << QList<Edit>{replace(p6 + 40, 0, word), replace(p6 + 40, 1, QString())} << 0.f;
        QTest::newRow("words that add a line")
            << QList<Edit>{replace(p3 + 30, 0, QStringLiteral("many more words, enough for a line "))} << 0.f;
        QTest::newRow("paragraph start") << QList<Edit>{replace(p7, 0, QStringLiteral("Now "))} << 0.f;
        QTest::newRow("before a line end") << QList<Edit>{replace(p7 - 1, 0, QStringLiteral(" end"))} << 0.f;
        QTest::newRow("paragraph split") << QList<Edit>{replace(p6 + 40, 0, QStringLiteral("\n"))} << 0.f;
        QTest::newRow("paragraphs joined") << QList<Edit>{replace(p7 - 1, 1, QStringLiteral(" "))} << 0.f;
        QTest::newRow("line end deleted") << QList<Edit>{replace(p7 - 1, 1, QString())} << 0.f;
        QTest::newRow("paragraph deleted") << QList<Edit>{replace(p6, p7 - p6, QString())} << 0.f;
        QTest::newRow("paragraph inserted")
            << QList<Edit>{replace(p6, 0, QStringLiteral("A new paragraph.\n"))} << 0.f;
        QTest::newRow("last paragraph") << QList<Edit>{replace(p11 + 10, 0, word)} << 0.f;
        QTest::newRow("last line end deleted")
            << QList<Edit>{replace(int(paragraphs().size()) - 1, 1, QString())} << 0.f;
        QTest::newRow("larger word") << QList<Edit>{restyle(p6 + 40, 5, 20)} << 0.f;
        QTest::newRow("same size restyled") << QList<Edit>{restyle(p6 + 40, 5, 12)} << 0.f;
        // The first step inserts one character and is not laid out, hence the + 1 in the second.
        // In the next row the later place is edited first, so no shift is needed.
        QTest::newRow("two edits, one layout")
            << QList<Edit>{replace(p3 + 20, 0, word, false), replace(p7 + 20 + 1, 0, word)} << 0.f;
        QTest::newRow("later edit first")
            << QList<Edit>{replace(p7 + 20, 0, word, false), replace(p3 + 20, 0, word)} << 0.f;
        // The second step falls into text after the first edit, where paragraphs may already be
        // set aside for reuse, and changes one of them before any layout has run.
        QTest::newRow("edit where the last one left paragraphs to reuse")
            << QList<Edit>{replace(p3 + 20, 0, word, false), replace(p6 + 20 + 1, 3, QString())} << 0.f;
        // The factor is 0 in the other rows; here hyphenated line breaks have to survive reuse
        // too.
        QTest::newRow("hyphenated") << QList<Edit>{replace(p6 + 40, 0, word)} << 0.9f;
        QTest::newRow("whole text replaced")
            << QList<Edit>{replace(0, int(paragraphs().size()), QStringLiteral("short\n"))} << 0.f;
    }
    void relayoutEqualsFreshLayout()
    {
        QFETCH(QList<Edit>, edits);
        QFETCH(float, hyphenation);
        Flow edited = flow(storage(paragraphs()), kContainers);
        edited.layout->setHyphenationFactor(hyphenation);
        edited.layout->setHyphenationLanguage(QStringLiteral("en_US"));
        // The complete layout before the first edit is what gives the later ones something to
        // keep; without it there would be nothing to reuse.
        edited.layout->ensureLayout();
        for (const Edit& edit : edits) {
            // Restyling leaves the length alone, so later positions do not move; replacing may
            // shift them.
            if (edit.restyleSize > 0)
                edited.storage->addAttributes(attributes(edit.restyleSize),
                                              TextRange(edit.location, edit.length));
            else
                edited.storage->replaceCharacters(TextRange(edit.location, edit.length), edit.text);
            if (edit.layOutAfter)
                edited.layout->ensureLayout();
        }

        // The copy takes the edited characters with their attributes into a new storage, whose
        // layout has seen none of the edits.
        Flow fresh =
            flow(std::make_shared<sw::TextStorage>(sw::AttributedString(*edited.storage)), kContainers);
        // Both flows need the same hyphenation settings, or their lines would differ for reasons
        // that have nothing to do with reuse.
        fresh.layout->setHyphenationFactor(hyphenation);
        fresh.layout->setHyphenationLanguage(QStringLiteral("en_US"));
        QCOMPARE(snapshot(*edited.layout, containersOf(edited)),
                 snapshot(*fresh.layout, containersOf(fresh)));
    }

    // What an edit left to reuse is given up when the containers change before layout.
    void containerChangeAfterEdit()
    {
        Flow edited = flow(storage(paragraphs()), kContainers);
        edited.layout->ensureLayout();
        // No layout is asked for between this edit and the resize, so the size changes while the
        // edit is still pending.
        edited.storage->insert(paragraphStart(6) + 40, QStringLiteral("x"));
        // The second container narrows from 220 to 180, so lines broken for the old width no
        // longer fit there. The fresh flow below gets the new size from the start.
        edited.container(1)->setSize(QSizeF(180, 200));
        Flow fresh = flow(std::make_shared<sw::TextStorage>(sw::AttributedString(*edited.storage)),
                          {kContainers[0], QSizeF(180, 200), kContainers[2]});
        QCOMPARE(snapshot(*edited.layout, containersOf(edited)),
                 snapshot(*fresh.layout, containersOf(fresh)));
    }
};

SW_TEST(TestLayoutReuse)
#include "tst_layoutreuse.moc"
