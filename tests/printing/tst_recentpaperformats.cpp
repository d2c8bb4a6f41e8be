// The paper chooser's data: the shared recent list (trimming, dropping vanished
// ids, the media filter), exact lookup by title, and the three filters with
// the search words over the real catalogue.
#include "PaperFormatTesting.h"
#include "TestSupport.h"
#include "kernel/catalogues/CCDPaperFormats.h"
#include "platform/Defaults.h"
#include "printing/PaperFormatFilter.h"
#include "printing/PaperFormatLookup.h"
#include "printing/RecentPaperFormats.h"

namespace {

// The ids in catalogue order, which serves as the reference for the order check in filters.
QStringList catalogueIds()
{
    QStringList ids;
    for (const auto& format : CCDPaperFormats::getShared().formatArray())
        ids.append(format->idString());
    return ids;
}

// Runs a filter over the same shared array that catalogueIds reads, so the two lists can be
// compared directly.
QStringList listed(const PaperFormatFilter& filter)
{
    QStringList ids;
    for (const auto& format : filter.filter(CCDPaperFormats::getShared().formatArray()))
        ids.append(format->idString());
    return ids;
}

} // namespace

// Catalogue and recent list are shared objects that depend on each other: the recent list holds
// just ids, and what they mean, or whether they still exist, is looked up in the catalogue.
class TestRecentPaperFormats : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        // Both outlive a single test, so they are dropped first. This takes away custom formats
        // added by an earlier row and makes the recent list load from the defaults again at its
        // next use.
        CCDPaperFormats::resetShared();
        RecentPaperFormats::resetShared();
    }

    void keepsTheTwentyNewest()
    {
        // One id more than the list keeps. The size check guards against a catalogue too small to
        // reach the limit, in which case the rest would prove nothing.
        const QStringList ids = catalogueIds().mid(0, 21);
        QCOMPARE(ids.size(), 21);
        RecentPaperFormats& recent = RecentPaperFormats::shared();
        for (const QString& id : ids)
            recent.add(id);
        QCOMPARE(recent.ids().size(), 20);
        // New ids go to the front, so the last one added is first and the first one added has
        // dropped off the end.
        QCOMPARE(recent.ids().first(), ids.last());
        QVERIFY(!recent.ids().contains(ids.first())); // the oldest goes
        QVERIFY(recent.ids().contains(ids.at(1)));
        // Choosing one again moves it to the front without growing the list.
        recent.add(ids.at(5));
        QCOMPARE(recent.ids().size(), 20);
        QCOMPARE(recent.ids().first(), ids.at(5));
        // No save was called, so this shows that add itself writes the list, in the same order as
        // it is held in memory.
        QCOMPARE(sw::Defaults::standard().stringArrayForKey(QStringLiteral("PapperSelectionRecentList")),
                 recent.ids());
    }

    void vanishedIdsAreDroppedOnLoad()
    {
        // Written before the first call of shared() in this test, because the stored list is
        // checked against the catalogue when it is loaded.
        sw::Defaults::standard().setObject(
            QStringList{QStringLiteral("Avery L6015"), QStringLiteral("Gone"), QStringLiteral("Herma 4093")},
            QStringLiteral("PapperSelectionRecentList"));
        // The remaining ids keep their order. The extra parentheses stop the comma inside the
        // braces from splitting the macro's arguments.
        QCOMPARE(RecentPaperFormats::shared().ids(),
                 (QStringList{QStringLiteral("Avery L6015"), QStringLiteral("Herma 4093")}));
    }

    void removeAndClear()
    {
        RecentPaperFormats& recent = RecentPaperFormats::shared();
        recent.add(QStringLiteral("Avery L6015"));
        recent.add(QStringLiteral("Herma 4093"));
        recent.remove(QStringLiteral("Avery L6015"));
        QCOMPARE(recent.ids(), QStringList{QStringLiteral("Herma 4093")});
        recent.clear();
        QVERIFY(recent.ids().isEmpty());
        // Clearing must reach the stored list too, or the old ids would return at the next load.
        QVERIFY(sw::Defaults::standard()
                    .stringArrayForKey(QStringLiteral("PapperSelectionRecentList"))
                    .isEmpty());
    }

    void byMediaType_data()
    {
        QTest::addColumn<int>("media");
        QTest::addColumn<QStringList>("ids");
        // The trade mark sign is part of the id, and ids are compared whole, so it has to be
        // spelled out here.
        const QString flash = QString::fromUtf8("Labelflash\u2122 Full Label");
        // The list is newest first and Labelflash is added last in the test, so it comes before
        // Avery.
        QTest::newRow("paper keeps Labelflash") << 0 << QStringList{flash, QStringLiteral("Avery L6015")};
        QTest::newRow("disc trays") << 1 << QStringList{QStringLiteral("Epson R800/R1800 (CD Tray)")};
        QTest::newRow("LightScribe") << 2 << QStringList{QStringLiteral("LightScribe Title Label")};
        // Labelflash formats are listed under paper (0), so asking for media 3 gives an empty list
        // even though one was just added.
        QTest::newRow("Labelflash media: none") << 3 << QStringList{};
    }
    void byMediaType()
    {
        QFETCH(int, media);
        QFETCH(QStringList, ids);
        RecentPaperFormats& recent = RecentPaperFormats::shared();
        for (const QString& id :
             {QStringLiteral("Avery L6015"), QStringLiteral("LightScribe Title Label"),
              QStringLiteral("Epson R800/R1800 (CD Tray)"), QString::fromUtf8("Labelflash\u2122 Full Label")})
            recent.add(id);
        QCOMPARE(recent.recentArrayWithMediaType(media), ids);
    }

    void exactLookup_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("found"); // id, manufacturer
        QTest::newRow("built-in") << "Avery L6015"
                                  << "Avery L6015/Avery";
        // Many built-in titles contain "Avery". Finding the custom format under its own name shows
        // that the title is compared whole and not as a part.
        QTest::newRow("custom named like a fragment") << "Avery"
                                                      << "Avery/Mine";
        QTest::newRow("custom of its own") << "My Sheet"
                                           << "My Sheet/Mine";
        QTest::newRow("fragment of nothing") << "Aver"
                                             << "";
        QTest::newRow("empty") << ""
                               << "";
    }
    void exactLookup()
    {
        QFETCH(QString, title);
        QFETCH(QString, found);
        // Both custom formats are present in all rows, so the built-in row also shows that a
        // custom "Avery" does not get in the way of "Avery L6015".
        CCDPaperFormats::addCustomPaperFormat(papertest::customFormat(QStringLiteral("Avery")));
        CCDPaperFormats::addCustomPaperFormat(papertest::customFormat(QStringLiteral("My Sheet")));
        const auto format = PaperFormatLookup::formatWithId(title);
        // A title that is not found gives a null format, which becomes an empty string here so
        // that one column covers both outcomes.
        QCOMPARE(format ? format->idString() + u'/' + format->manufacturer() : QString(), found);
    }

    void fragments()
    {
        // Unlike formatWithId, this matches a part of the title. The result is used without a null
        // check, so the catalogue must hold such a format.
        QCOMPARE(PaperFormatLookup::formatContaining(QStringLiteral("Labelflash"))->manufacturer(),
                 QStringLiteral("Labelflash"));
        // 118 mm are 334.49 points, which toSize rounds to 334. An unknown title gives a null
        // rectangle, as the next check shows, so callers need no separate test for a missing
        // format.
        QCOMPARE(PaperFormatLookup::firstLabelRect(QStringLiteral("LightScribe Full Label")).size().toSize(),
                 QSize(334, 334)); // 118 mm
        QCOMPARE(PaperFormatLookup::firstLabelRect(QStringLiteral("No Such")), QRectF());
    }

    // The title label's ring (31.4 to 36.5 mm from the centre) lies on its label.
    void titleLabelCoversItsRing()
    {
        const auto format = PaperFormatLookup::formatWithId(QStringLiteral("LightScribe Title Label"));
        QVERIFY(format);
        // The reference points into the format, so the format is kept in a local variable for as
        // long as the label is used.
        const CCDLabelFormat& label = *format->labelArray().front();
        // Half the width must reach the ring's outer radius of 36.5 mm, or 103.46 points; a
        // smaller label would cut the ring off. The centre below is 60 mm, or 170.0787 points,
        // written as float because the label stores float.
        QVERIFY(label.width() / 2 >= 103.46);
        QCOMPARE(label.x() + label.width() / 2, 170.0787f); // centred on the 120 mm disc
    }

    // The two lists are samples and not the full result, so formats can be added to the catalogue
    // without changing the rows. "All" and element 0 switch their filter off.
    void filters_data()
    {
        QTest::addColumn<QString>("manufacturer");
        QTest::addColumn<QString>("paperSize");
        QTest::addColumn<int>("element");
        QTest::addColumn<QString>("search");
        QTest::addColumn<QStringList>("someListed");
        QTest::addColumn<QStringList>("notListed");
        QTest::newRow("all") << "All"
                             << "All" << 0 << "" << QStringList{"Avery L6015", "LightScribe Full Label"}
                             << QStringList{};
        QTest::newRow("manufacturer")
            << "Herma"
            << "All" << 0 << "" << QStringList{"Herma 4093", "Herma 5078"} << QStringList{"Avery L6015"};
        QTest::newRow("paper size") << "All"
                                    << "US" << 0 << "" << QStringList{"Avery 5824"}
                                    << QStringList{"Avery L6015"};
        QTest::newRow("element item 1 is disc labels")
            << "All"
            << "All" << 1 << "" << QStringList{"Avery L6015"} << QStringList{"LightScribe Full Label"};
        // A format is listed when any one of the words matches, and case does not matter.
        // Requiring both words would leave this list empty.
        QTest::newRow("two search words")
            << "All"
            << "All" << 0 << "herma RAYFILM" << QStringList{"Herma 4093", "Rayfilm CD06"}
            << QStringList{"Avery L6015"};
        QTest::newRow("search in the paper size")
            << "All"
            << "All" << 0 << "a4" << QStringList{"Avery L6015"} << QStringList{"Avery 5824"};
        // Splitting at blanks yields an empty word between the two. Every text contains the empty
        // word, so keeping it would list the whole catalogue, Avery L6015 included.
        QTest::newRow("double blank adds no empty word")
            << "All"
            << "All" << 0 << "herma  rayfilm" << QStringList{"Herma 4093", "Rayfilm CD06"}
            << QStringList{"Avery L6015"};
        QTest::newRow("trailing blank adds no empty word")
            << "All"
            << "All" << 0 << "herma " << QStringList{"Herma 4093"} << QStringList{"Avery L6015"};
        // Not the same as an empty search, which lists everything: here a search was entered, but
        // no word is left that could match.
        QTest::newRow("blanks alone match nothing")
            << "All"
            << "All" << 0 << "  " << QStringList{} << QStringList{"Avery L6015", "Herma 4093"};
    }
    void filters()
    {
        QFETCH(QString, manufacturer);
        QFETCH(QString, paperSize);
        QFETCH(int, element);
        QFETCH(QString, search);
        QFETCH(QStringList, someListed);
        QFETCH(QStringList, notListed);
        // The fields are filled by position. The first is the text that means "no restriction" and
        // is compared with the manufacturer and paper size that follow.
        const PaperFormatFilter filter{QStringLiteral("All"), manufacturer, paperSize, element, search};
        const QStringList ids = listed(filter);
        for (const QString& id : someListed)
            QVERIFY2(ids.contains(id), qPrintable(id));
        for (const QString& id : notListed)
            QVERIFY2(!ids.contains(id), qPrintable(id));
        // Catalogue order is kept.
        QStringList ordered = catalogueIds();
        // Reduces the catalogue to the listed ids without reordering it. Equality then shows both
        // that the order is kept and that the filter lists no format twice.
        ordered.removeIf([&](const QString& id) { return !ids.contains(id); });
        QCOMPARE(ids, ordered);
    }

    // A format to be shown keeps the stored filters only when it passes all three.
    void storedFiltersKept_data()
    {
        // The test always asks about Avery L6015, an A4 sheet with disc labels. The rejected rows
        // differ from the accepted one in a single filter, so each of them shows that this filter
        // alone is enough to refuse.
        QTest::addColumn<QString>("manufacturer");
        QTest::addColumn<QString>("paperSize");
        QTest::addColumn<int>("element");
        QTest::addColumn<bool>("kept");
        QTest::newRow("passes all three") << "Avery"
                                          << "A4" << 1 << true;
        QTest::newRow("manufacturer matches, size does not") << "Avery"
                                                             << "US" << 1 << false;
        QTest::newRow("element does not") << "Avery"
                                          << "A4" << 2 << false;
        QTest::newRow("all") << "All"
                             << "All" << 0 << true;
    }
    void storedFiltersKept()
    {
        QFETCH(QString, manufacturer);
        QFETCH(QString, paperSize);
        QFETCH(int, element);
        QFETCH(bool, kept);
        const auto format = PaperFormatLookup::formatWithId(QStringLiteral("Avery L6015"));
        // The search text is left empty because passesFilters is about manufacturer, paper size
        // and element.
        const PaperFormatFilter filter{QStringLiteral("All"), manufacturer, paperSize, element, QString()};
        QCOMPARE(filter.passesFilters(*format), kept);
    }
};

SW_TEST(TestRecentPaperFormats)
#include "tst_recentpaperformats.moc"
