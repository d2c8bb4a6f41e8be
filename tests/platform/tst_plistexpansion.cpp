// The count of values a tree stands for, shared values counted at every place
// they are named, read from a small binary list that shares its containers.
#include "SharedPlist.h"
#include "TestSupport.h"
#include "platform/PlistExpansion.h"
#include "platform/PropertyList.h"

#include <QTest>

class TestPlistExpansion : public QObject
{
    Q_OBJECT
private slots:
    void countsEverySharedPlace()
    {
        sw::test::SharedPlist plist;
        const int leaf = plist.add(QVariantMap{{"a", 1}, {"b", "two"}});   // 3 values
        const int middle = plist.repeat(leaf, 1000);                       // 1 + 3,000
        const QByteArray bytes = plist.finish(plist.repeat(middle, 1000)); // 1 + 3,001,000
        const std::optional<QVariant> root = sw::PropertyList::read(bytes);
        QVERIFY(root);
        QCOMPARE(sw::PlistExpansion::count(*root, 10'000'000), qint64(3'001'001));
        // The walk stops past the limit.
        QCOMPARE(sw::PlistExpansion::count(*root, 5000), qint64(5001));
        QVERIFY(!sw::PlistExpansion::withinBudget(*root, bytes.size()));
        // A tree with nothing shared stays within the budget of its own bytes.
        const QVariantList unshared(1000, QVariantMap{{"a", 1}});
        const QByteArray xml = sw::PropertyList::writeXml(unshared);
        QVERIFY(sw::PlistExpansion::withinBudget(unshared, xml.size()));
        QCOMPARE(sw::PlistExpansion::count(unshared, 10'000), qint64(2001));
    }
};

SW_TEST(TestPlistExpansion)
#include "tst_plistexpansion.moc"
