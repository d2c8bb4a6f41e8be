// The flat track record the music sheets keep a library in: values of every
// kind come back as they went in, a missing key is told from an empty text, a
// key given twice keeps its last value, and texts and keys outside ASCII or
// outside the known keys survive.
#include "TestSupport.h"
#include "import/TrackRecord.h"

#include <QDateTime>
#include <QTest>

class TestTrackRecord : public QObject
{
    Q_OBJECT

private slots:
    void valuesComeBack_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QVariant>("value");
        QTest::newRow("text") << "Name" << QVariant("Song");
        QTest::newRow("empty text") << "Album" << QVariant("");
        QTest::newRow("text beyond Latin-1")
            << "Artist"
            << QVariant(QString::fromUtf8("\xC3\x89t\xC3\xA9 \xE6\x97\xA5\xE6\x9C\xAC \xF0\x9F\x8E\xB5"));
        QTest::newRow("64-bit number") << "Track ID" << QVariant(qlonglong(1) << 40);
        QTest::newRow("negative number") << "Rating" << QVariant(qlonglong(-5));
        QTest::newRow("int stays int") << "Artwork Count" << QVariant(2);
        QTest::newRow("date") << "Date Added" << QVariant(QDateTime::fromSecsSinceEpoch(1000000000, Qt::UTC));
        QTest::newRow("boolean") << "Compilation" << QVariant(true);
        QTest::newRow("real") << "Volume" << QVariant(0.5);
        QTest::newRow("list") << "Images" << QVariant(QVariantList{QByteArray("png"), 3});
        QTest::newRow("key of no music library") << "My Own Key" << QVariant("mine");
        QTest::newRow("key beyond ASCII") << QString::fromUtf8("Cl\xC3\xA9") << QVariant(qlonglong(7));
    }
    void valuesComeBack()
    {
        QFETCH(QString, key);
        QFETCH(QVariant, value);
        // Beside known keys of every kind, so that offsets past other values are read right.
        const QVariantMap map{{"Name", "N"}, {"Track ID", 3}, {"Zzz", QVariant(1.5)}, {key, value}};
        const sw::TrackRecord record(map);
        QCOMPARE(record.size(), map.size());
        QCOMPARE(record.toMap(), map);
        QVERIFY(record.contains(key));
        QCOMPARE(record.value(key), value);
        QCOMPARE(record.value(key).typeId(), value.typeId());
        QCOMPARE(record.text(key), value.toString());
        QCOMPARE(record.view(sw::TrackRecord::Key(key)).toString(),
                 value.typeId() == QMetaType::QString ? value.toString() : QString());
        // A copy outlives the record it came from.
        sw::TrackRecord copy;
        {
            const sw::TrackRecord original(map);
            copy = original;
        }
        QCOMPARE(copy.toMap(), map);
    }

    void missingKeys()
    {
        const sw::TrackRecord none;
        QVERIFY(none.isEmpty());
        QCOMPARE(none.value("Name"), QVariant());
        QVERIFY(none.toMap().isEmpty());
        const sw::TrackRecord record(QVariantMap{{"Name", ""}, {"Other", "x"}});
        QVERIFY(!record.isEmpty());
        QVERIFY(record.contains("Name"));
        QCOMPARE(record.value("Name"), QVariant(""));
        QVERIFY(!record.contains("Artist"));
        QVERIFY(!record.value("Artist").isValid());
        QVERIFY(record.text("Artist").isNull());
        QVERIFY(record.view(sw::TrackRecord::Key(u"Artist")).isNull());
        QVERIFY(!record.contains("Othe"));
        QVERIFY(!record.contains("Other "));
        QVERIFY(!record.contains("name"));
    }

    void repeatedKeysKeepTheLast()
    {
        sw::TrackRecord::Builder builder;
        const sw::TrackRecord::Key name(u"Name"), own(u"Own"), id(u"Track ID");
        builder.add(name, u"first");
        builder.add(own, qint64(1));
        builder.add(id, u"12");
        builder.add(name, u"second");
        builder.add(own, u"text now");
        builder.add(id, QVariant(qlonglong(12)));
        const sw::TrackRecord record = builder.take();
        QCOMPARE(record.toMap(), QVariantMap({{"Name", "second"}, {"Own", "text now"}, {"Track ID", 12}}));
        QCOMPARE(record.size(), 3);
        // The builder starts again empty.
        builder.add(own, u"alone");
        QCOMPARE(builder.take().toMap(), QVariantMap({{"Own", "alone"}}));
        QVERIFY(builder.take().isEmpty());
    }
};

SW_TEST(TestTrackRecord)
#include "tst_trackrecord.moc"
