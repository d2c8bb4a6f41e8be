// Strings made in shared blocks read as QString::fromUtf8 reads the same bytes,
// end in a terminator, and behave as strings of their own: one changed or kept
// leaves the others and outlives the arena and its block-mates.
#include "TestSupport.h"
#include "platform/StringArena.h"

class TestStringArena : public QObject
{
    Q_OBJECT
private slots:
    void readsAsFromUtf8_data()
    {
        QTest::addColumn<QByteArray>("utf8");
        QTest::newRow("empty") << QByteArray("");
        QTest::newRow("ascii") << QByteArray("Track 12");
        QTest::newRow("accents") << QByteArray("Caf\xc3\xa9 \xc3\xbc");
        QTest::newRow("beyond the basic plane") << QByteArray("a\xf0\x9f\x8e\xb5z");
        QTest::newRow("byte-order mark first") << QByteArray("\xef\xbb\xbfname");
        QTest::newRow("byte-order mark inside") << QByteArray("na\xef\xbb\xbfme");
        QTest::newRow("invalid byte") << QByteArray("ab\xff"
                                                    "cd");
        QTest::newRow("cut sequence at the end") << QByteArray("ab\xe2\x82");
        QTest::newRow("overlong form") << QByteArray("\xc0\xaf");
        QTest::newRow("longer than a block shares") << QByteArray(StringArena::kMaxBlockChars, 'x');
    }
    void readsAsFromUtf8()
    {
        QFETCH(QByteArray, utf8);
        StringArena arena;
        arena.fromUtf8("before");
        const QString made = arena.fromUtf8(utf8);
        const QString expected = QString::fromUtf8(utf8);
        QCOMPARE(made, expected);
        QCOMPARE(made.isNull(), expected.isNull());
        QCOMPARE(made.utf16()[made.size()], u'\0');
    }

    void stringsAreTheirOwn()
    {
        QString kept, changed, other;
        {
            StringArena arena;
            kept = arena.fromUtf8("kept");
            changed = arena.fromUtf8("changed");
            other = arena.fromUtf8("other");
            for (int i = 0; i < 5000; ++i) // many blocks
                arena.fromUtf8(QByteArray::number(i));
        }
        changed.append(QStringLiteral(" and longer"));
        changed.prepend(u'!');
        QCOMPARE(changed, QStringLiteral("!changed and longer"));
        QCOMPARE(kept, QStringLiteral("kept"));
        QCOMPARE(other, QStringLiteral("other"));
        other.clear();
        // The last of its block: it may grow in place.
        kept.append(QString(100000, u'k'));
        QCOMPARE(kept.size(), 100004);
        QVERIFY(kept.startsWith(QStringLiteral("keptk")));
        kept[0] = u'K';
        QCOMPARE(kept.left(4), QStringLiteral("Kept"));
    }
};

SW_TEST(TestStringArena)
#include "tst_stringarena.moc"
