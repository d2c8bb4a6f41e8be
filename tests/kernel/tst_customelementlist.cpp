// The user's custom design elements: the typed readers and writers of one
// element, the shared list's editing, and "CustomDesignElementList".
#include "TestSupport.h"
#include "kernel/catalogues/CCDCustomElementList.h"
#include "platform/Defaults.h"

#include <QRegularExpression>

namespace {

// Builds a card for the tests below. An outer diameter of 0 stands for none, as the "none" row of
// validOuterDiameter shows.
CCDCustomElement rectangle(const QString& name, double w, double h, double outer)
{
    CCDCustomElement element = CCDCustomElement::elementWithName(name);
    // Has to come before setOuterDiameter, which stores under the key of the current shape; called
    // later, the diameter would end up as that of a disc.
    element.setRectangular(true);
    element.setWidth(w);
    element.setHeight(h);
    element.setOuterDiameter(outer);
    return element;
}

} // namespace

// The list and the settings behind it are shared by the whole process, so each test starts from
// the cleared state that init makes. Edits stay in memory until store writes them to the settings,
// and load replaces the list with what is stored there. The first tests need only single elements,
// whose typed readers and writers work on a plain dictionary.
class TestCustomElementList : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls this before every test function and every data row. The stored key is removed
    // as well as the shared list, since a list created afterwards reads the settings again.
    void init()
    {
        sw::Defaults::standard().removeObjectForKey(CCDCustomElementList::kDefaultsKey);
        CCDCustomElementList::resetShared();
    }

    // The readers by shape: keys of the other shape are ignored.
    void readersByShape()
    {
        // Holds values for both shapes at once and no "Rectangular" key, so it counts as round:
        // width and height both come from "CircOuterDiameter", 300, and the stored 100 x 80 is
        // passed over.
        CCDCustomElement element(QVariantMap{{"Name", "E"},
                                             {"Width", 100.0},
                                             {"Height", 80.0},
                                             {"RectOuterDiameter", 90.0},
                                             {"CircOuterDiameter", 300.0},
                                             {"InnerDiameter", 40.0},
                                             {"RectHoleDiameter", 15.0},
                                             {"CircHoleDiameter", 17.0},
                                             {"CornerRadius", 6.0},
                                             {"Units", 1}});
        QVERIFY(!element.isRectangular());
        QCOMPARE(element.width(), 300.0);
        QCOMPARE(element.height(), 300.0);
        QCOMPARE(element.outerDiameter(), 300.0);
        QCOMPARE(element.holeDiameter(), 17.0);
        QCOMPARE(element.cornerRadius(), 0.0);
        QCOMPARE(element.innerDiameter(), 40.0);
        QCOMPARE(element.units(), 1);

        // Only the shape changes. The same dictionary now answers from the other keys, so
        // switching shape loses nothing.
        element.setRectangular(true);
        QCOMPARE(element.dictionary().value("Rectangular"), QVariant(QStringLiteral("1")));
        QCOMPARE(element.width(), 100.0);
        QCOMPARE(element.height(), 80.0);
        QCOMPARE(element.outerDiameter(), 90.0);
        QCOMPARE(element.holeDiameter(), 15.0);
        QCOMPARE(element.cornerRadius(), 6.0);
        // Removes the key instead of storing a false value, because its mere presence makes an
        // element rectangular.
        element.setRectangular(false);
        QVERIFY(!element.dictionary().contains("Rectangular"));
    }

    void anyRectangularValueCounts()
    {
        QVERIFY(CCDCustomElement(QVariantMap{{"Rectangular", 0}}).isRectangular());
        QVERIFY(CCDCustomElement(QVariantMap{{"Rectangular", ""}}).isRectangular());
        const CCDCustomElement unwritten = CCDCustomElement::elementWithName(QStringLiteral("X"));
        QCOMPARE(unwritten.width(), 0.0);
        QCOMPARE(unwritten.units(), 0);
        // Text that is not a number reads as 0. "Rectangular" is needed here, because a round
        // element would not look at "Width" at all.
        QCOMPARE(CCDCustomElement(QVariantMap{{"Width", "wide"}, {"Rectangular", "1"}}).width(), 0.0);
    }

    void shapeDependentWriters()
    {
        CCDCustomElement element = CCDCustomElement::elementWithName(QStringLiteral("E"));
        // Written while the element is round, so both values go under the "Circ" keys. After the
        // switch the same setters write the "Rect" keys and leave the earlier ones alone.
        element.setOuterDiameter(300);
        element.setHoleDiameter(20);
        element.setRectangular(true);
        element.setOuterDiameter(90);
        element.setHoleDiameter(15);
        const QVariantMap& stored = element.dictionary();
        QCOMPARE(stored.value("CircOuterDiameter").toDouble(), 300.0);
        QCOMPARE(stored.value("CircHoleDiameter").toDouble(), 20.0);
        QCOMPARE(stored.value("RectOuterDiameter").toDouble(), 90.0);
        QCOMPARE(stored.value("RectHoleDiameter").toDouble(), 15.0);
    }

    void validOuterDiameter_data()
    {
        QTest::addColumn<bool>("rectangular");
        QTest::addColumn<double>("outer");
        QTest::addColumn<double>("hole");
        QTest::addColumn<bool>("valid");
        // On a card the outer diameter must lie strictly between the two sides: 90 is between 80
        // and 100, while 80 and 100 themselves are refused.
        QTest::newRow("card 100 x 80, 90") << true << 90.0 << 0.0 << true;
        QTest::newRow("card 100 x 80, 80") << true << 80.0 << 0.0 << false;
        QTest::newRow("card 100 x 80, 100") << true << 100.0 << 0.0 << false;
        QTest::newRow("card 100 x 80, none") << true << 0.0 << 0.0 << false;
        // On a disc the card's sides do not count; the outer diameter only has to be larger than
        // the hole.
        QTest::newRow("disc with a hole") << false << 300.0 << 40.0 << true;
        QTest::newRow("disc, hole as large") << false << 300.0 << 300.0 << false;
    }
    void validOuterDiameter()
    {
        QFETCH(bool, rectangular);
        QFETCH(double, outer);
        QFETCH(double, hole);
        QFETCH(bool, valid);
        CCDCustomElement element = rectangle(QStringLiteral("E"), 100, 80, 0);
        // The shape is set before the two diameters so that they are stored under the keys that
        // the check will read.
        element.setRectangular(rectangular);
        element.setOuterDiameter(outer);
        element.setHoleDiameter(hole);
        QCOMPARE(element.hasValidOuterDiameter(), valid);
    }

    void editingTheList()
    {
        CCDCustomElementList& list = CCDCustomElementList::getShared();
        QCOMPARE(list.count(), 0);
        // The list goes from B to B, C and then A, B, C: inserting at 0 pushes the others back.
        QVERIFY(list.insertElement(rectangle(QStringLiteral("B"), 1, 1, 0), 0));
        QVERIFY(list.insertElement(rectangle(QStringLiteral("C"), 1, 1, 0), 1)); // at the count: appended
        QVERIFY(list.insertElement(rectangle(QStringLiteral("A"), 1, 1, 0), 0));
        // The message must match exactly, so the count in it also shows that the refused call
        // comes after three insertions.
        QTest::ignoreMessage(QtWarningMsg,
                             "CCDCustomElementList(insertElement:atIndex:): Invalid index=5; (count=3)");
        QVERIFY(!list.insertElement(rectangle(QStringLiteral("D"), 1, 1, 0), 5));
        QCOMPARE(list.elementAtIndex(0)->name(), QStringLiteral("A"));
        QCOMPARE(list.elementAtIndex(2)->name(), QStringLiteral("C"));
        QVERIFY(!list.elementAtIndex(3));
        QVERIFY(!list.elementAtIndex(-1));
        // Compares pointers: both calls give the element held in the list, not a copy. The next
        // check shows that names are matched with their case.
        QCOMPARE(list.elementWithName(QStringLiteral("B")), list.elementAtIndex(1));
        QVERIFY(!list.elementWithName(QStringLiteral("b")));

        QVERIFY(list.replaceElement(rectangle(QStringLiteral("B2"), 2, 2, 0), 1));
        QCOMPARE(list.elementAtIndex(1)->width(), 2.0);
        // At the count an insertion appends, but there is nothing to replace.
        QTest::ignoreMessage(QtWarningMsg,
                             "CCDCustomElementList(replaceElement:atIndex:): Invalid index=3; (count=3)");
        QVERIFY(!list.replaceElement(rectangle(QStringLiteral("E"), 1, 1, 0), 3));
        QTest::ignoreMessage(QtWarningMsg,
                             "CCDCustomElementList(insertElement:atIndex:): Invalid index=-1; (count=3)");
        QVERIFY(!list.insertElement(rectangle(QStringLiteral("E"), 1, 1, 0), -1));
        QCOMPARE(list.count(), 3);
        QTest::ignoreMessage(QtWarningMsg,
                             "CCDCustomElementList(removeElementAtIndex:): Invalid index=3; (count=3)");
        QVERIFY(!list.removeElementAtIndex(3));
        // The elements behind it move up, so B2 becomes the first.
        QVERIFY(list.removeElementAtIndex(0));
        QCOMPARE(list.count(), 2);
        QCOMPARE(list.array().first().name(), QStringLiteral("B2"));
    }

    // A type key as a name would make the element pass for a built-in type.
    void typeKeysAreRefusedAsNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("CDDisc") << "CDDisc" << false;
        QTest::newRow("RuzidFullLong") << "RuzidFullLong" << false;
        // Only the exact spelling is reserved; the same letters in lower case are an ordinary
        // name.
        QTest::newRow("lower case") << "cddisc" << true;
        QTest::newRow("user name") << "CD Cover" << true;
        QTest::newRow("plain") << "My Card" << true;
    }
    void typeKeysAreRefusedAsNames()
    {
        QFETCH(QString, name);
        QFETCH(bool, accepted);
        CCDCustomElementList& list = CCDCustomElementList::getShared();
        // Gives the replacement below something to act on, and shows by its name whether a refused
        // one left it alone.
        QVERIFY(list.insertElement(rectangle(QStringLiteral("Kept"), 1, 1, 0), 0));
        // One call covers one message, so the warning is announced again before the replacement.
        if (!accepted)
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression("reserved for a built-in design element"));
        QCOMPARE(list.insertElement(rectangle(name, 1, 1, 0), 1), accepted);
        if (!accepted)
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression("reserved for a built-in design element"));
        // In the accepted rows the name is already at index 1, so this also shows that the list
        // allows the same name twice.
        QCOMPARE(list.replaceElement(rectangle(name, 1, 1, 0), 0), accepted);
        QCOMPARE(list.elementAtIndex(0)->name(), accepted ? name : QStringLiteral("Kept"));
        QCOMPARE(CCDCustomElementList::isAcceptableName(name), accepted);
    }

    void storeAndLoad()
    {
        CCDCustomElementList& list = CCDCustomElementList::getShared();
        CCDCustomElement card = rectangle(QStringLiteral("Card"), 200, 100, 150);
        card.setUnits(1);
        list.insertElement(card, 0);
        QVERIFY(list.store());
        QCOMPARE(sw::Defaults::standard().arrayForKey(CCDCustomElementList::kDefaultsKey).size(), 1);

        // Unsaved changes are dropped by load; the loaded elements are fresh copies.
        list.elementAtIndex(0)->setWidth(1);
        // Together with the width set to 1 this makes two kinds of unsaved change, an edited
        // element and an added one; load has to undo both.
        list.insertElement(rectangle(QStringLiteral("Unsaved"), 1, 1, 0), 1);
        list.load();
        QCOMPARE(list.count(), 1);
        QCOMPARE(*list.elementAtIndex(0), card);
        // Changes the loaded element only. The settings must still hold 200, which shows that the
        // list and the stored value share no data.
        list.elementAtIndex(0)->setWidth(5);
        QCOMPARE(sw::Defaults::standard()
                     .arrayForKey(CCDCustomElementList::kDefaultsKey)
                     .first()
                     .toMap()
                     .value("Width")
                     .toDouble(),
                 200.0);

        // Written to disk: a new settings store reads the same list.
        sw::Defaults::resetShared();
        // Dropped after the settings store, so that the next getShared has to build its list from
        // the new store. The reference taken at the top is not used beyond this point.
        CCDCustomElementList::resetShared();
        QCOMPARE(CCDCustomElementList::getShared().count(), 1);
        QCOMPARE(CCDCustomElementList::getShared().elementAtIndex(0)->units(), 1);
    }

    void storedValueThatIsNotAList()
    {
        // A dictionary where a list belongs is treated as an empty list.
        sw::Defaults::standard().setObject(QVariantMap{{"Name", "x"}}, CCDCustomElementList::kDefaultsKey);
        QCOMPARE(CCDCustomElementList::getShared().count(), 0);
        // Entries that are not dictionaries are skipped one by one: the string is dropped and the
        // element "y" is kept.
        sw::Defaults::standard().setObject(QVariantList{QStringLiteral("x"), QVariantMap{{"Name", "y"}}},
                                           CCDCustomElementList::kDefaultsKey);
        // The shared list already exists from the check above, so the new value is seen only after
        // an explicit load.
        CCDCustomElementList::getShared().load();
        QCOMPARE(CCDCustomElementList::getShared().count(), 1);
    }
};

SW_TEST(TestCustomElementList)
#include "tst_customelementlist.moc"
