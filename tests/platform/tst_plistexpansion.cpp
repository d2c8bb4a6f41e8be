// The count of values a tree stands for, shared values counted at every place
// they are named, read from a small binary list that shares its containers; the
// count over the arena tree gives the QVariant tree's answer.
#include "SharedPlist.h"
#include "TestSupport.h"
#include "platform/PlistExpansion.h"
#include "platform/PlistTree.h"
#include "platform/PropertyList.h"

#include <QTest>

// Builds small binary lists whose objects are named many times over, and holds the counts against
// sums worked out by hand. SharedPlist answers an int for each object added, later containers name
// that int, and finish() turns the chosen root into bytes for PropertyList::read or
// PlistTree::read. The first tests count over the QVariant tree and the arena tree. The last two
// check that PlistTree::read itself refuses a list standing for too much, and tells that refusal
// apart through error.beyondBudget.
class TestPlistExpansion : public QObject
{
    Q_OBJECT
private slots:
    void countsEverySharedPlace()
    {
        sw::test::SharedPlist plist;
        // Keys are not counted: the dictionary is one value and its two entries are one each. With
        // the keys it would come to 5.
        const int leaf = plist.add(QVariantMap{{"a", 1}, {"b", "two"}});   // 3 values
        const int middle = plist.repeat(leaf, 1000);                       // 1 + 3,000
        // The root is one value and names the middle array a thousand times, each worth 3,001: 1 +
        // 1000 × 3,001 = 3,001,001.
        const QByteArray bytes = plist.finish(plist.repeat(middle, 1000)); // 1 + 3,001,000
        const std::optional<QVariant> root = sw::PropertyList::read(bytes);
        QVERIFY(root);
        QCOMPARE(sw::PlistExpansion::count(*root, 10'000'000), qint64(3'001'001));
        // The walk stops past the limit.
        QCOMPARE(sw::PlistExpansion::count(*root, 5000), qint64(5001));
        QVERIFY(!sw::PlistExpansion::withinBudget(*root, bytes.size()));
        // A tree with nothing shared stays within the budget of its own bytes.
        const QVariantList unshared(1000, QVariantMap{{"a", 1}});
        // Qt shares the thousand equal maps in memory, but XML writes out each of them, so here
        // the bytes grow with the count.
        const QByteArray xml = sw::PropertyList::writeXml(unshared);
        QVERIFY(sw::PlistExpansion::withinBudget(unshared, xml.size()));
        // One list, a thousand dictionaries and a thousand integers.
        QCOMPARE(sw::PlistExpansion::count(unshared, 10'000), qint64(2001));
    }

    void arenaTreeCountsAsTheVariantTree_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<qint64>("expected");
        QTest::newRow("a string") << sw::PropertyList::writeXml(QStringLiteral("one")) << qint64(1);
        QTest::newRow("empty containers")
            << sw::PropertyList::writeXml(QVariantList{QVariantMap(), QVariantList()}) << qint64(3);
        // The outer dictionary, "a"'s array, its 1, the inner dictionary, "b"'s array, 2, 3 and
        // true: eight values.
        QTest::newRow("nesting without sharing")
            << *sw::PropertyList::writeBinary(
                   QVariantMap{{"a", QVariantList{1, QVariantMap{{"b", QVariantList{2, 3}}}}}, {"c", true}})
            << qint64(8);
        {
            sw::test::SharedPlist plist;
            const int leaf = plist.add(QVariantList{1, 2});                // 3
            const int pair = plist.dictionary({{"x", leaf}, {"y", leaf}}); // 1 + 6
            // The root array is 1, the pair counts 7 at both of its places and the leaf 3 between
            // them: 18 in all.
            QTest::newRow("a shared array under a shared dictionary")
                << plist.finish(plist.array({pair, leaf, pair})) << qint64(1 + 7 + 3 + 7);
        }
        {
            sw::test::SharedPlist plist;
            const int inner = plist.repeat(plist.add(QStringLiteral("s")), 20); // 21
            const int outer = plist.repeat(inner, 20);                          // 1 + 420
            QTest::newRow("shared arrays nested")
                << plist.finish(plist.repeat(outer, 30)) << qint64(1 + 30 * 421);
        }
        {
            sw::test::SharedPlist plist;
            const int many = plist.repeat(plist.add(1), 500);                         // 501
            const int few = plist.add(QVariantList{1, 2});                            // 3
            // Only the later "a" stands, so this is worth 4. Counting both entries would give 1 +
            // 501 + 3 = 505.
            const int first = plist.dictionary({{"a", many}, {"a", few}});            // 1 + 3
            // The first "b" gives way to the one after "c", so equal keys need not be neighbours
            // in the file for the earlier one to drop out.
            const int last = plist.dictionary({{"b", few}, {"c", few}, {"b", many}}); // 1 + 3 + 501
            QTest::newRow("equal keys, the last standing")
                << plist.finish(plist.array({first, last})) << qint64(1 + 4 + 505);
        }
    }
    void arenaTreeCountsAsTheVariantTree()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(qint64, expected);
        const std::optional<QVariant> variant = sw::PropertyList::read(bytes);
        const std::optional<sw::PlistTree> tree = sw::PlistTree::read(bytes);
        QVERIFY(variant && tree);
        // Limits at the very start and on both sides of the true count: an off-by-one in where the
        // walk stops shows at expected - 1 or at expected.
        for (const qint64 limit : {qint64(0), qint64(1), qint64(2), expected - 1, expected, expected + 10}) {
            const qint64 counted = sw::PlistExpansion::count(tree->root(), limit);
            QCOMPARE(counted, sw::PlistExpansion::count(*variant, limit));
            // A count past the limit is reported as limit + 1, which is enough to tell "too many".
            // With 18 values, limit 2 gives 3, limit 17 gives 18 and limit 18 gives 18 too.
            QCOMPARE(counted, std::min(expected, limit + 1));
        }
    }

    // Dictionaries naming one key twice over a value that stands for more than the budget: each
    // counts what stays of its entries as they were read, without walking the value again.
    void equalKeysOverASharedValueAreNotWalked_data()
    {
        QTest::addColumn<int>("dictionaries");
        QTest::newRow("one") << 1;
        QTest::newRow("a hundred") << 100;
    }
    void equalKeysOverASharedValueAreNotWalked()
    {
        QFETCH(int, dictionaries);
        sw::test::SharedPlist plist;
        int shared = plist.add(QStringLiteral("x"));
        // The value stands for 1, then 17, 273, 4,369, 69,905 and at last 1,118,481 values, while
        // each round adds a single array to the list.
        for (int depth = 0; depth < 5; ++depth)
            shared = plist.repeat(shared, 16); // 16^5 and more
        std::vector<int> items;
        // Both entries name the same value, so whichever stays, the dictionary stands for over a
        // million values.
        for (int i = 0; i < dictionaries; ++i)
            items.push_back(plist.dictionary({{"k", shared}, {"k", shared}}));
        const QByteArray bytes = plist.finish(plist.array(items));
        // walked() is a running total, so only the difference across the read belongs to this
        // test.
        const qint64 walkedBefore = sw::PlistExpansion::walked();
        sw::PropertyList::Error error;
        QVERIFY(!sw::PlistTree::read(bytes, &error));
        QVERIFY(error.beyondBudget);
        const qint64 walked = sw::PlistExpansion::walked() - walkedBefore;
        // The work is held to the size of the input. Walking the shared value even once per
        // dictionary would go far beyond it.
        QVERIFY2(walked <= bytes.size(), qPrintable(QString::number(walked)));
    }

    void arenaTreeReadRefusesBeyondTheBudget()
    {
        sw::test::SharedPlist plist;
        const int middle = plist.repeat(plist.add(QVariantList{1, 2}), 2000); // 1 + 6,000
        const QByteArray bytes = plist.finish(plist.repeat(middle, 2000));    // 1 + 12,002,000
        sw::PropertyList::Error error;
        QVERIFY(!sw::PlistTree::read(bytes, &error));
        QVERIFY(error.beyondBudget);
        QVERIFY2(error.message.contains("would expand into more than"), qPrintable(error.message));
        // Other refusals are no budget's.
        sw::PropertyList::Error truncated;
        // A binary list ends in a 32-byte trailer that locates everything else, so dropping the
        // last byte spoils it. The fresh Error keeps the flag set by the read above from showing
        // here.
        QVERIFY(!sw::PlistTree::read(bytes.left(bytes.size() - 1), &truncated));
        QVERIFY(!truncated.beyondBudget);
    }
};

SW_TEST(TestPlistExpansion)
#include "tst_plistexpansion.moc"
