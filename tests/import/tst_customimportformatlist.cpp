// The format editor's working list: new formats are numbered "Untitled Format",
// "Untitled Format 1", ...; nothing is saved or removed without a selected row;
// an empty name never makes a separator; OK stores the list under its pane.
#include "TestSupport.h"
#include "import/CustomImportFormatList.h"
#include "import/ImportFormats.h"
#include "platform/Defaults.h"

#include <QTemporaryDir>

namespace {
// Reduces the list to its names in row order, so a test can compare contents and order at once.
QStringList names(const CustomImportFormatList& list)
{
    QStringList out;
    for (const ImportFormat& format : list.formats())
        out.append(format.description);
    return out;
}
} // namespace

class TestCustomImportFormatList : public QObject
{
    Q_OBJECT
private slots:
    // addFormat() returns the row of the new format and selects it, so the selection moves from -1
    // to 2 over three calls. A new format has an empty format string and a newline as delimiter.
    void newFormatsAreNumbered()
    {
        CustomImportFormatList list("Finder");
        QCOMPARE(list.selectedRow(), -1);
        QCOMPARE(list.addFormat(), 0);
        QCOMPARE(list.addFormat(), 1);
        QCOMPARE(list.addFormat(), 2);
        // The outer parentheses keep the commas inside the braces from being taken as separators
        // of the macro's arguments.
        QCOMPARE(names(list), (QStringList{"Untitled Format", "Untitled Format 1", "Untitled Format 2"}));
        QCOMPARE(list.selectedRow(), 2);
        QCOMPARE(*list.selectedFormat(), (ImportFormat{"Untitled Format 2", "", "\n"}));
    }

    void editing_data()
    {
        QTest::addColumn<int>("selected");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("renamed") << 1 << "Mine" << QStringList{"A", "Mine", "C"};
        QTest::newRow("no selected row: nothing saved") << -1 << "Mine" << QStringList{"A", "B", "C"};
        // No other row is called "Untitled Format", so the replacement name needs no number.
        QTest::newRow("an empty name gets a new one") << 1 << "" << QStringList{"A", "Untitled Format", "C"};
    }
    void editing()
    {
        QFETCH(int, selected);
        QFETCH(QString, name);
        QFETCH(QStringList, names);
        CustomImportFormatList list("Finder", {{"A", "#FE", "\n"}, {"B", "#FE", "\n"}, {"C", "#FE", "\n"}});
        list.select(selected);
        list.saveEdits({name, "#GP#FF", "; "});
        // The fetched variable hides the helper of the same name, so the helper is reached through
        // the global scope.
        QCOMPARE(::names(list), names);
        // With nothing selected the row is -1, which at() must not be given.
        if (selected >= 0)
            QCOMPARE(list.formats().at(selected).format, QString("#GP#FF"));
    }

    void removing_data()
    {
        QTest::addColumn<int>("selected");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<int>("selectedAfter");
        QTest::newRow("first") << 0 << QStringList{"B", "C"} << 0;
        // The selection keeps its row number, so row 1 now means "C", the format that moved up.
        QTest::newRow("middle") << 1 << QStringList{"A", "C"} << 1;
        // Row 2 no longer exists after the removal, so the selection falls back to row 1.
        QTest::newRow("last: the new last row") << 2 << QStringList{"A", "B"} << 1;
        QTest::newRow("no selected row: nothing removed") << -1 << QStringList{"A", "B", "C"} << -1;
    }
    void removing()
    {
        QFETCH(int, selected);
        QFETCH(QStringList, names);
        QFETCH(int, selectedAfter);
        CustomImportFormatList list("Finder", {{"A", "", "\n"}, {"B", "", "\n"}, {"C", "", "\n"}});
        list.select(selected);
        list.removeFormat();
        QCOMPARE(::names(list), names);
        QCOMPARE(list.selectedRow(), selectedAfter);
    }

    // There is no row left to fall back to, so the selection returns to -1, the same value a new
    // list starts with.
    void removingTheOnlyFormatSelectsNone()
    {
        CustomImportFormatList list("Finder", {{"A", "", "\n"}});
        list.select(0);
        list.removeFormat();
        QVERIFY(list.isEmpty());
        QCOMPARE(list.selectedRow(), -1);
    }

    // An unknown name gives the first row, so a caller cannot tell it from a match in row 0. Only
    // an empty list gives -1.
    void rowForDescription()
    {
        CustomImportFormatList list("Finder", {{"A", "", "\n"}, {"B", "", "\n"}});
        QCOMPARE(list.rowForDescription("B"), 1);
        QCOMPARE(list.rowForDescription("Z"), 0);
        QCOMPARE(CustomImportFormatList("Finder").rowForDescription("A"), -1);
    }

    void storedUnderItsPane()
    {
        QTemporaryDir dir;
        // A file in a temporary directory keeps the test away from the standard defaults. The
        // directory is declared first and so is removed only after the Defaults object is gone.
        sw::Defaults defaults(dir.filePath("defaults.plist"));
        // A format under a second pane shows that loading and storing "Finder" neither picks up
        // nor overwrites the lists of other panes.
        QVERIFY(ImportFormats::setCustomFormats("iTunes", {{"Music", "#SN", "\n"}}, defaults));
        CustomImportFormatList list = CustomImportFormatList::load("Finder", defaults);
        QVERIFY(list.isEmpty());
        list.addFormat();
        // Edits go to the row that addFormat() has just selected, and only to the working list;
        // store() is the step that writes them.
        list.saveEdits({"Sizes", "#FE\t#FS", "\n"});
        // Nothing is stored before OK.
        QVERIFY(ImportFormats::customFormats("Finder", defaults).isEmpty());
        QVERIFY(list.store(defaults));
        QCOMPARE(names(CustomImportFormatList::load("Finder", defaults)), QStringList{"Sizes"});
        QCOMPARE(names(CustomImportFormatList::load("iTunes", defaults)), QStringList{"Music"});
    }
};

SW_TEST(TestCustomImportFormatList)
#include "tst_customimportformatlist.moc"
