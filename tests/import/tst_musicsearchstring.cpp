// The picture search's query for imported music.
#include "TestSupport.h"
#include "import/MusicSearchString.h"

#include <QTest>

namespace {

// An entry "-" makes a record without an Artist key, while "" makes one whose artist is present
// but empty. Both must be passed over by the query.
QVariantList tracks(const QStringList& artists)
{
    QVariantList records;
    for (const QString& a : artists)
        records.append(a == "-" ? QVariantMap{{"Name", "x"}} : QVariantMap{{"Artist", a}, {"Name", "x"}});
    return records;
}

// The records share one disc name and differ only in their titles.
QVariantList disc(const QStringList& titles)
{
    QVariantList records;
    for (const QString& t : titles)
        records.append(QVariantMap{{"PlayList Name", "Disc"}, {"Name", t}});
    return records;
}

} // namespace

class TestMusicSearchString : public QObject
{
    Q_OBJECT
private slots:
    void query_data()
    {
        QTest::addColumn<QVariantList>("records");
        QTest::addColumn<int>("searches");
        QTest::addColumn<bool>("kilnery");
        QTest::addColumn<QString>("expected"); // "<none>" for none
        QTest::newRow("one artist") << tracks({"Band"}) << 0 << false << "\"\"Band\"\"";
        // The first two records have no usable artist, so Band is found third. Other makes a
        // second artist, and the query then has one pair of quotes instead of the two pairs of the
        // row above.
        QTest::newRow("first non-empty artist")
            << tracks({"-", "", "Band", "Other"}) << 0 << false << "\"Band\"";
        QTest::newRow("no artist") << tracks({"-", ""}) << 0 << false << "<none>";
        QTest::newRow("second search") << tracks({"Band", "Other"}) << 1 << false << "\"Band\"";
        // With two different titles each disc and title pair gets an outer pair of quotes, and OR
        // joins the pairs. A single pair stands without the outer quotes.
        QTest::newRow("kilnery titles")
            << disc({"One", "Two"}) << 0 << true << "\"\"Disc\" \"One\"\" OR \"\"Disc\" \"Two\"\"";
        QTest::newRow("kilnery one title") << disc({"One"}) << 0 << true << "\"Disc\" \"One\"";
        // A repeated title counts once, so two records give the same query as the one-title row.
        QTest::newRow("kilnery repeated title") << disc({"One", "One"}) << 0 << true << "\"Disc\" \"One\"";
        QTest::newRow("kilnery disc alone") << disc({"One", "Two"}) << 1 << true << "\"Disc\"";
    }
    void query()
    {
        QFETCH(QVariantList, records);
        QFETCH(int, searches);
        QFETCH(bool, kilnery);
        QFETCH(QString, expected);
        QCOMPARE(sw::prepareSearchString(records, searches, kilnery).value_or("<none>"), expected);
    }
};

SW_TEST(TestMusicSearchString)
#include "tst_musicsearchstring.moc"
