// The data formats of the import panes: built-in lists, the user's formats kept
// per pane under "CustomImportFormats", and the menu list with its separators.
#include "TestSupport.h"
#include "import/ImportFormats.h"
#include "platform/Defaults.h"

#include <QTemporaryDir>

namespace {

// Turns a list of formats into titles that one comparison can check for content and order.
// Separators have an empty description and would be hard to see in a failure message, so they are
// shown as "-".
QStringList descriptions(const QList<ImportFormat>& formats)
{
    QStringList out;
    for (const ImportFormat& format : formats)
        out.append(format.isSeparator() ? QStringLiteral("-") : format.description);
    return out;
}

// A complete entry in the form in which it is stored. The rows for malformed entries start from it
// and change or remove a single key, so that nothing else can be the reason for skipping them.
QVariantMap entry(const QString& description, const QString& format = "#SN", const QString& delimiter = "\n")
{
    return ImportFormat{description, format, delimiter}.toVariantMap();
}

} // namespace

// Every slot that needs stored formats gets its own defaults file in the temporary folder, so the
// user's real settings are neither read nor changed and the slots do not depend on each other.
class TestImportFormats : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;

    std::unique_ptr<sw::Defaults> defaultsWith(const QVariant& stored)
    {
        // The counter lives on between calls, so each call gets a new file: defaults1.plist,
        // defaults2.plist and so on. With one shared name, the formats stored for one row would
        // show up in the next.
        static int count = 0;
        auto defaults =
            std::make_unique<sw::Defaults>(m_dir.filePath(QString("defaults%1.plist").arg(++count)));
        // An invalid value stands for a user who never stored a format: the key is then left out
        // altogether.
        if (stored.isValid())
            defaults->setObject(stored, ImportFormats::CustomImportFormatsKey);
        return defaults;
    }

private slots:
    void builtIns_data()
    {
        QTest::addColumn<QString>("pane");
        QTest::addColumn<bool>("kilnery");
        QTest::addColumn<QStringList>("titles");

        // The twelve formats in menu order. With the flag set in the row after next, six remain:
        // the first five and "All Playlists". Those naming artists or albums go.
        const QStringList music{"Title",
                                "Title,",
                                "Title Duration",
                                "Title Duration;",
                                "#. Title (Duration)",
                                "Artist - Title",
                                "Artist - Title,",
                                "Artist - Title (Duration)",
                                "All Albums",
                                "All Artists",
                                "All Artists - All Albums",
                                "All Playlists"};
        QTest::newRow("music") << ImportFormats::MusicPane << false << music;
        QTest::newRow("music, Kilnery project")
            << ImportFormats::MusicPane << true
            << QStringList{
                   "Title",        "Title,", "Title Duration", "Title Duration;", "#. Title (Duration)",
                   "All Playlists"};
        QTest::newRow("photo") << ImportFormats::PhotoPane << false
                               << QStringList{"All Albums", "Title", "Title,", "#. Title", "Album - Title,"};
        QTest::newRow("data and files")
            << ImportFormats::FinderPane << false
            << QStringList{"Folders", "Folders;", "Filename", "Filename;", "#. Filename", "Filename Size"};
        QTest::newRow("text file") << ImportFormats::TextFilePane << false
                                   << QStringList{"First Field Column", "First Field Row", "All Fields"};
        // This pane is known but has no formats, and the name in the next row is not known at all.
        // Both give an empty list, so a caller need not tell them apart.
        QTest::newRow("video has none") << ImportFormats::VideoPane << false << QStringList{};
        QTest::newRow("unknown pane") << "Elsewhere" << false << QStringList{};
    }
    void builtIns()
    {
        QFETCH(QString, pane);
        QFETCH(bool, kilnery);
        QFETCH(QStringList, titles);
        QCOMPARE(descriptions(ImportFormats::builtInFormats(pane, kilnery)), titles);
    }

    void builtInFormatStrings_data()
    {
        QTest::addColumn<QString>("pane");
        QTest::addColumn<QString>("description");
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("delimiter");

        QTest::newRow("first music format") << ImportFormats::MusicPane << "Title"
                                            << "#SN"
                                            << "\n";
        QTest::newRow("numbered tracks") << ImportFormats::MusicPane << "#. Title (Duration)"
                                         << "#NO.\t#SN\t(#SD)"
                                         << "\n";
        // A string that begins with #GP is a grouping format; the code stands in front of the
        // fields and is part of the string.
        QTest::newRow("artists and albums") << ImportFormats::MusicPane << "All Artists - All Albums"
                                            << "#GP#SA - #SL"
                                            << "\n";
        // The comma at the end of the title stands for the delimiter ", " and is not part of the
        // format string. The semicolon of "Folders;" below works the same way.
        QTest::newRow("album and title") << ImportFormats::PhotoPane << "Album - Title,"
                                         << "#PA - #PN"
                                         << ", ";
        QTest::newRow("first data format") << ImportFormats::FinderPane << "Folders"
                                           << "#GP#FF"
                                           << "\n";
        QTest::newRow("folders joined") << ImportFormats::FinderPane << "Folders;"
                                        << "#GP#FF"
                                        << "; ";
        QTest::newRow("file size") << ImportFormats::FinderPane << "Filename Size"
                                   << "#FE\t#FS"
                                   << "\n";
        QTest::newRow("first text-file format") << ImportFormats::TextFilePane << "First Field Column"
                                                << "#00"
                                                << "\n";
        QTest::newRow("first column in a row") << ImportFormats::TextFilePane << "First Field Row"
                                               << "#00"
                                               << ", ";
        QTest::newRow("all fields") << ImportFormats::TextFilePane << "All Fields"
                                    << "#NO\t#AF"
                                    << "\n";
    }
    void builtInFormatStrings()
    {
        QFETCH(QString, pane);
        QFETCH(QString, description);
        QFETCH(QString, format);
        QFETCH(QString, delimiter);
        // The second argument is left to its default. The row for "All Artists - All Albums" can
        // be found only if that default gives the full music list.
        const QList<ImportFormat> formats = ImportFormats::builtInFormats(pane);
        // Formats are looked up by description, so their position does not matter here; builtIns
        // checks the order.
        const auto found = std::find_if(formats.begin(), formats.end(),
                                        [&](const ImportFormat& f) { return f.description == description; });
        // The iterator must be checked before it is used below: a title that is not in the list
        // leaves it at the end, where there is nothing to read.
        QVERIFY(found != formats.end());
        QCOMPARE(found->format, format);
        QCOMPARE(found->delimiter, delimiter);
    }

    void menuList_data()
    {
        QTest::addColumn<QString>("pane");
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<QStringList>("titles");

        const QVariantList mine{entry("Mine"), entry("Yours")};
        // One separator follows the built-in formats even when the user has none.
        QTest::newRow("no user formats")
            << ImportFormats::TextFilePane << QVariant()
            << QStringList{"First Field Column", "First Field Row", "All Fields", "-"};
        // User formats come after that separator and are closed by a second one, which appears
        // only if there is at least one of them.
        QTest::newRow("user formats between separators")
            << ImportFormats::TextFilePane << QVariant(QVariantMap{{"Text File", mine}})
            << QStringList{"First Field Column", "First Field Row", "All Fields", "-", "Mine", "Yours", "-"};
        QTest::newRow("another pane's formats stay out")
            << ImportFormats::TextFilePane << QVariant(QVariantMap{{"Finder", mine}})
            << QStringList{"First Field Column", "First Field Row", "All Fields", "-"};
        // A pane with an empty list stored gives the same menu as a pane with nothing stored.
        QTest::newRow("an empty list adds no separator")
            << ImportFormats::TextFilePane << QVariant(QVariantMap{{"Text File", QVariantList{}}})
            << QStringList{"First Field Column", "First Field Row", "All Fields", "-"};
        // The formats are kept in a dictionary with the pane as key. A list in its place is
        // treated as if nothing were stored, and the built-in formats are still offered.
        QTest::newRow("stored value of the wrong kind")
            << ImportFormats::TextFilePane << QVariant(QVariantList{QVariant(mine)})
            << QStringList{"First Field Column", "First Field Row", "All Fields", "-"};
        // Without built-in formats the whole menu stays empty: neither a separator nor the stored
        // formats are added.
        QTest::newRow("the video pane has no menu")
            << ImportFormats::VideoPane << QVariant(QVariantMap{{"iDVD", mine}}) << QStringList{};
    }
    void menuList()
    {
        QFETCH(QString, pane);
        QFETCH(QVariant, stored);
        QFETCH(QStringList, titles);
        const auto defaults = defaultsWith(stored);
        QCOMPARE(descriptions(ImportFormats::validateDataFormats(pane, *defaults)), titles);
    }

    void malformedEntriesSkipped_data()
    {
        QTest::addColumn<QVariantList>("entries");
        QTest::addColumn<QStringList>("titles");

        QVariantMap numberFormat = entry("Numbered");
        // A number is not converted to the string "12"; the entry counts as malformed.
        numberFormat.insert("format", 12);
        QVariantMap noDelimiter = entry("Loose");
        noDelimiter.remove("delimiter");
        QTest::newRow("a string") << QVariantList{"Title", entry("Good")} << QStringList{"Good"};
        QTest::newRow("an array") << QVariantList{QVariantList{"a", "b"}, entry("Good")}
                                  << QStringList{"Good"};
        QTest::newRow("a number as format")
            << QVariantList{numberFormat, entry("Good")} << QStringList{"Good"};
        // The malformed entry comes last here and first in the rows above, so a bad entry must
        // neither end the reading nor take its neighbours with it.
        QTest::newRow("a missing delimiter")
            << QVariantList{entry("Good"), noDelimiter} << QStringList{"Good"};
        // Empty strings are valid as long as all three keys are present. Such an entry is kept as
        // a separator, unlike one with a missing key.
        QTest::newRow("an empty description is a separator")
            << QVariantList{entry("Good"), entry("", "", "")} << QStringList{"Good", "-"};
    }
    void malformedEntriesSkipped()
    {
        QFETCH(QVariantList, entries);
        QFETCH(QStringList, titles);
        const auto defaults = defaultsWith(QVariantMap{{"Finder", entries}});
        QCOMPARE(descriptions(ImportFormats::customFormats("Finder", *defaults)), titles);
    }

    void storingKeepsOtherPanes()
    {
        // The formats of all panes lie under one key, so storing those of one pane means reading
        // the dictionary, replacing a single entry and writing it back. Writing only the new entry
        // would lose "Music".
        const auto defaults = defaultsWith(QVariantMap{{"iTunes", QVariantList{entry("Music")}}});
        const QList<ImportFormat> mine{{"One", "#FE", "; "}, {"Two", "#GP#FF", "\n"}};
        QVERIFY(ImportFormats::setCustomFormats("Finder", mine, *defaults));
        // Whole formats are compared here, not just their titles, so the format strings and the
        // delimiters, a line break among them, have to come back unchanged.
        QCOMPARE(ImportFormats::customFormats("Finder", *defaults), mine);
        QCOMPARE(descriptions(ImportFormats::customFormats("iTunes", *defaults)), QStringList{"Music"});

        // A second object on the same file sees only what is on the disk. The first one still
        // exists at this point, so the formats must have been written already and not wait for its
        // destruction.
        sw::Defaults reread(defaults->filePath());
        QCOMPARE(ImportFormats::customFormats("Finder", reread), mine);
    }
};

SW_TEST(TestImportFormats)
#include "tst_importformats.moc"
