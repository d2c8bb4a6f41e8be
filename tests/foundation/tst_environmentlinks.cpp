// Links to the maker's pages: Info.plist values handed to the desktop, with the
// update address's conversions filled from values that are never read as a format.
#include "FixturePaperCatalogue.h"
#include "TestSupport.h"
#include "foundation/CAEnvironment.h"
#include "platform/AppInfo.h"
#include "platform/PropertyList.h"
#include "platform/Resources.h"
#include "platform/Workspace.h"

#include <QTemporaryDir>
#include <QUrl>

// Calls the link functions of CAEnvironment while a workspace handler records each address in
// m_opened instead of passing it on, then compares the recorded address with the expected one.
// Tests that need other Info.plist values write them with useInfo before they call a link
// function. The handler, the resource root, AppInfo and the paper catalogue are shared by the
// whole process, so cleanup puts them all back before the next test or data row runs.
class TestEnvironmentLinks : public QObject
{
    Q_OBJECT
    QList<QUrl> m_opened;
    QTemporaryDir m_resources;

    // Resources whose Info.plist holds just these values.
    void useInfo(const QVariantMap& info)
    {
        // QVERIFY returns only from this helper. A failed write marks the test as failed, but the
        // calling test still runs on.
        QVERIFY(sw::PropertyList::writeFileAtomically(m_resources.filePath("Info.plist"),
                                                      sw::PropertyList::writeXml(info)));
        sw::Resources::setRoot(m_resources.path());
        // Comes after the new root is set, so that values read from an earlier Info.plist cannot
        // answer for this one.
        sw::AppInfo::reset();
    }
    QString openedText() const
    {
        // The fully encoded form keeps escapes such as %20 and %25 visible, which the expected
        // addresses depend on. With nothing opened the result is a null string.
        return m_opened.isEmpty() ? QString() : m_opened.last().toString(QUrl::FullyEncoded);
    }

private slots:
    void init()
    {
        m_opened.clear();
        sw::Workspace::setHandler([this](const QUrl& url) {
            m_opened << url;
            return true;
        });
    }
    void cleanup()
    {
        sw::Resources::setRoot(QString());
        sw::AppInfo::reset();
        sw::Workspace::setHandler({});
        // paperFormatMail hands over the address of a local catalogue. Clearing it here, also
        // after an early return from a failed check, keeps later tests from reaching a destroyed
        // object.
        CAEnvironment::setPaperFormatCatalogue(nullptr);
    }

    void shippedLinks_data()
    {
        QTest::addColumn<int>("link");
        QTest::addColumn<QString>("url");
        const QString site = "https://www.quoinmark-software.example/";
        QTest::newRow("home page") << 0 << site + "sleevewright/";
        QTest::newRow("useful resources") << 1 << site + "sleevewright/resources/";
        QTest::newRow("image editor page") << 2 << site + "vellumgate/";
        QTest::newRow("updates") << 3 << site + "sleevewright/update?version=1.0.0&build=38&lang=en";
        QTest::newRow("feedback")
            << 4 << "mailto:feedback@quoinmark-software.example?subject=Sleevewright%20Feedback%20(1.0.0)";
    }
    void shippedLinks()
    {
        QFETCH(int, link);
        QFETCH(QString, url);
        // The link column is an index into this array, so its order must match the rows of
        // shippedLinks_data.
        bool (*const links[])() = {CAEnvironment::gotoHomePage, CAEnvironment::gotoUsefulResources,
                                   CAEnvironment::gotoFacetforge, CAEnvironment::checkUpdates,
                                   CAEnvironment::sendFeedBack};
        QVERIFY(links[link]());
        QCOMPARE(m_opened.size(), 1);
        QCOMPARE(openedText(), url);
    }

    void missingValuesOpenNothing()
    {
        // One address is present but malformed and the others are absent; both cases must return
        // false and hand nothing to the handler.
        useInfo({{"CFBundleVersion", "2.0"}, {"FTHomePageURL", "not a url"}});
        QVERIFY(!CAEnvironment::gotoHomePage());
        QVERIFY(!CAEnvironment::gotoUsefulResources());
        QVERIFY(!CAEnvironment::checkUpdates());
        QVERIFY(!CAEnvironment::sendFeedBack());
        QVERIFY(m_opened.isEmpty());
    }

    void updateAddressIsFilledNotFormatted_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("version");
        QTest::addColumn<QString>("url");
        // The Info.plist written for these rows holds only the version and the address, so 38 and
        // en do not come from it.
        QTest::newRow("in order") << "https://u.example/?v=%@&b=%d&l=%@"
                                  << "3.1"
                                  << "https://u.example/?v=3.1&b=38&l=en";
        QTest::newRow("own escapes stay") << "https://u.example/a%20b?v=%@&t=%C3%A9"
                                          << "3.1"
                                          << "https://u.example/a%20b?v=3.1&t=%C3%A9";
        // The version's own % becomes %25, & becomes %26 and = becomes %3D. Its %d is therefore
        // plain text, and 38 goes to the %d of the address.
        QTest::newRow("version cannot add conversions") << "https://u.example/?v=%@&b=%d"
                                                        << "%@%n%d&x=1"
                                                        << "https://u.example/?v=%25%40%25n%25d%26x%3D1&b=38";
        // Values are handed out by position, not by the letter of the conversion: the first one
        // takes the version, even for %i.
        QTest::newRow("fewer conversions") << "https://u.example/?b=%i"
                                           << "3.1"
                                           << "https://u.example/?b=3.1";
        // There are three values, 3, 38 and en; the fourth conversion is replaced by nothing.
        QTest::newRow("more conversions") << "https://u.example/%@/%@/%@/%@"
                                          << "3"
                                          << "https://u.example/3/38/en/";
    }
    void updateAddressIsFilledNotFormatted()
    {
        QFETCH(QString, format);
        QFETCH(QString, version);
        QFETCH(QString, url);
        useInfo({{"CFBundleVersion", version}, {"FTCheckUpdateURL", format}});
        QVERIFY(CAEnvironment::checkUpdates());
        QCOMPARE(openedText(), url);
    }

    void paperFormatMail()
    {
        sw::test::FixtureCatalogue catalogue;
        catalogue.builtIn = {sw::test::format("A4 Disc Labels", {3})};
        CAEnvironment::setPaperFormatCatalogue(&catalogue);
        QVERIFY(!CAEnvironment::sendPaperFormat(nullptr));
        QVERIFY(m_opened.isEmpty());

        const auto format = catalogue.firstFormat();
        QVERIFY(CAEnvironment::sendPaperFormat(format.get()));
        const QString sent = openedText();
        const QString prefix =
            "mailto:papers@quoinmark-software.example?subject=Sleevewright%20Paper%20Format&body=";
        QVERIFY2(sent.startsWith(prefix), qPrintable(sent));
        const QString body = QUrl::fromPercentEncoding(sent.mid(prefix.size()).toLatin1());
        QCOMPARE(body,
                 QStringLiteral("Printer: write your printer model here...\nPaper: write original paper name "
                                "here...\nDescription:\n{\n    ID = \"A4 Disc Labels\";\n}"));
        // Checked on the encoded text, because decoding would turn a harmless %26 into the & that
        // starts a new mailto field.
        QVERIFY2(!sent.mid(prefix.size()).contains('&'), "the body cannot add fields to the address");
    }
};

SW_TEST(TestEnvironmentLinks)
#include "tst_environmentlinks.moc"
