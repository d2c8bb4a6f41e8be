// The workspace hook: what reaches the desktop, and what is refused before.
#include "TestSupport.h"
#include "platform/Workspace.h"

class TestWorkspace : public QObject
{
    Q_OBJECT
    QList<QUrl> m_opened;
    bool m_answer = true;

private slots:
    void init()
    {
        m_opened.clear();
        m_answer = true;
        // Reads m_answer when it is called, so a test can flip the answer after init() has run.
        // QtTest runs init() before each test function, which undoes that change.
        sw::Workspace::setHandler([this](const QUrl& url) {
            m_opened << url;
            return m_answer;
        });
    }
    // The handler captures this, so it must not outlive the test object.
    void cleanupTestCase() { sw::Workspace::setHandler({}); }

    void urlsAndFilesReachTheHandler()
    {
        QVERIFY(sw::Workspace::openUrl(
            QUrl(QStringLiteral("mailto:someone@example.org?subject=Sleevewright%20(1.0)"))));
        QVERIFY(sw::Workspace::openFile(QStringLiteral("/tmp/Help Book/index.html")));
        QCOMPARE(m_opened.size(), 2);
        QCOMPARE(m_opened[0].scheme(), QStringLiteral("mailto"));
        QVERIFY(m_opened[1].isLocalFile());
        QCOMPARE(m_opened[1].toLocalFile(), QStringLiteral("/tmp/Help Book/index.html"));
    }

    void failureIsReported()
    {
        m_answer = false;
        QVERIFY(!sw::Workspace::openUrl(QUrl(QStringLiteral("https://example.org/"))));
        // A refused URL was still handed over once: the false result is the handler's own answer,
        // passed back.
        QCOMPARE(m_opened.size(), 1);
    }

    void nothingToOpen()
    {
        // Has to be set before the call that warns; the test fails if no matching warning arrives.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("invalid URL")));
        QVERIFY(!sw::Workspace::openUrl(QUrl()));
        QVERIFY(!sw::Workspace::openFile(QString()));
        QVERIFY(m_opened.isEmpty());
    }
};

SW_TEST(TestWorkspace)
#include "tst_workspace.moc"
