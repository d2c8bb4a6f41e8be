// An import pane without its view, fed by a stub sheet: which rows it asks for,
// the first format it chooses, who sends the refill, and the tags its field
// table offers.
#include "FieldText.h"
#include "StubSheet.h"
#include "TestSupport.h"
#include "import/ImportFormats.h"
#include "import/ImportPaneModel.h"
#include "import/ImportRecordFormatter.h"
#include "platform/Defaults.h"

#include <QTemporaryDir>

#include <optional>

namespace {

// The object directoryImportSheetDidEnd should return: nullptr for NoRefill, the sheet itself for
// SheetSends, the model for PaneSends.
enum Sender { NoRefill, SheetSends, PaneSends };

// One record only, so no delimiter shows up in text made from it. The extension appears under a
// single key, so a result of "a.txt" proves which field was read.
const QVariantList fileRecords{
    QVariantMap{{"File Name", "a"}, {"File Name With Ext", "a.txt"}, {"Folder Name", "Docs"}}};
// The first element is the list of column names, not a row. The records after it are keyed by
// those names, so "#00" reads "Code" and gives "A1".
const QVariantList textFileRecords{QStringList{"Code", "Title"},
                                   QVariantMap{{"Row ID", 0}, {"Code", "A1"}, {"Title", "Lamp"}}};
const QVariantList trackRecords{QVariantMap{{"Name", "Intro"}}};

} // namespace

// This has to stand at global scope, outside the unnamed namespace, and before the first
// addColumn<Sender>, because the macro specialises a Qt template.
Q_DECLARE_METATYPE(Sender)

class TestImportPaneModel : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;
    std::unique_ptr<sw::Defaults> m_defaults;

private slots:
    void init()
    {
        m_defaults = std::make_unique<sw::Defaults>(m_dir.filePath("defaults.plist"));
        sw::test::useCustomFields();
    }
    // Column names are static state of ImportRecordFormatter, not of a model. QtTest runs this
    // after every data row, including a failed one, so one row's columns don't reach the next.
    void cleanup() { sw::test::dropCustomFields(); }

    void sheetEnds_data()
    {
        QTest::addColumn<QString>("pane");
        QTest::addColumn<QVariantList>("records");
        QTest::addColumn<int>("result");
        QTest::addColumn<bool>("rearrange");
        QTest::addColumn<bool>("imported");
        QTest::addColumn<QString>("format");
        QTest::addColumn<Sender>("sender");
        // Three states: empty means the sheet was never asked for rows, true means it was asked
        // for all of them, false for the chosen ones only.
        QTest::addColumn<std::optional<bool>>("allRows");

        const std::optional<bool> none;
        // Records are there and the check box is on, yet result 0 outweighs both: no format is
        // chosen and nobody refills.
        QTest::newRow("closed: nothing taken")
            << ImportFormats::FinderPane << fileRecords << 0 << true << false << "" << NoRefill << none;
        QTest::newRow("folders: first format, the sheet refills")
            << ImportFormats::FinderPane << fileRecords << 1 << true << true << "#GP#FF" << SheetSends
            << none;
        // Same records and result as the row above. Without the check box the data is still taken
        // and the format still set; only the refill falls away.
        QTest::newRow("folders without the check box")
            << ImportFormats::FinderPane << fileRecords << 1 << false << true << "#GP#FF" << NoRefill << none;
        // Result 1 with an empty list ends like a closed sheet, so the result alone doesn't make
        // an import.
        QTest::newRow("no records: nothing taken")
            << ImportFormats::FinderPane << QVariantList{} << 1 << true << false << "" << NoRefill << none;
        // Result 2 makes the text file pane ask for all rows, result 1 in the next row for the
        // chosen ones. The other panes leave the question unasked.
        QTest::newRow("text file, all rows: the pane refills")
            << ImportFormats::TextFilePane << textFileRecords << 2 << true << true << "#00" << PaneSends
            << std::optional<bool>(true);
        QTest::newRow("text file, chosen rows")
            << ImportFormats::TextFilePane << textFileRecords << 1 << false << true << "#00" << NoRefill
            << std::optional<bool>(false);
        QTest::newRow("music") << ImportFormats::MusicPane << trackRecords << 1 << true << true << "#SN"
                               << SheetSends << none;
    }
    void sheetEnds()
    {
        QFETCH(QString, pane);
        QFETCH(QVariantList, records);
        QFETCH(int, result);
        QFETCH(bool, rearrange);
        QFETCH(bool, imported);
        QFETCH(QString, format);
        QFETCH(Sender, sender);
        QFETCH(std::optional<bool>, allRows);

        ImportPaneModel model(pane, *m_defaults);
        StubSheet sheet;
        // Any number but 0 would do: 0 is what dialogControllerId gives when nothing was taken, so
        // 2 shows that the tag was copied from the sheet.
        sheet.sheetTag = 2;
        sheet.records = records;
        sheet.rearrange = rearrange;
        // One call does both jobs: it takes the sheet's records into the model and returns who
        // must send the refill.
        const ImportDataSource* refill = model.directoryImportSheetDidEnd(&sheet, result, *m_defaults);
        QCOMPARE(model.hasImportedData(), imported);
        QCOMPARE(model.dataFormatString(), format);
        // Holds for every row, also where nothing was taken and the format is still empty.
        QCOMPARE(model.delimiter(), QString("\n"));
        // Sheet and model are unrelated types, so both are cast to their shared base; without that
        // the conditional expression has no common pointer type.
        QCOMPARE(refill, sender == SheetSends  ? static_cast<const ImportDataSource*>(&sheet)
                         : sender == PaneSends ? static_cast<const ImportDataSource*>(&model)
                                               : nullptr);
        QCOMPARE(sheet.askedAllRows, allRows);
        if (imported) {
            // The list comes back whole. For the text file pane that includes the column names at
            // its head.
            QCOMPARE(model.getData(), records);
            QCOMPARE(model.dialogControllerId(), 2);
        } else {
            QCOMPARE(model.dialogControllerId(), 0); // a sheet that delivers nothing is no source
        }
    }

    // A format picked before the sheet ends must survive the import. Without that rule this pane
    // would switch to its first format, "#GP#FF", as in sheetEnds.
    void aChosenFormatStays()
    {
        ImportPaneModel model(ImportFormats::FinderPane, *m_defaults);
        model.chooseFormat({"Filename;", "#FE", "; "});
        StubSheet sheet;
        sheet.records = fileRecords;
        model.directoryImportSheetDidEnd(&sheet, 1, *m_defaults);
        QCOMPARE(model.dataFormatString(), QString("#FE"));
        QCOMPARE(model.delimiter(), QString("; "));
        QCOMPARE(model.importData().string(), QString("a.txt"));
    }

    // Tags of a text file pane come from the delivered column names: 22 for the running number,
    // then 26 plus the column's index, so "Code" is 26 and "Title" 27.
    void textFileTagsFollowTheColumns()
    {
        ImportPaneModel model(ImportFormats::TextFilePane, *m_defaults);
        // Before a list arrives even the number tag is absent.
        QCOMPARE(model.numberOfTextTagAttributes(), 0);
        StubSheet sheet;
        sheet.records = textFileRecords;
        model.directoryImportSheetDidEnd(&sheet, 2, *m_defaults);
        QCOMPARE(model.importData().string(), QString("A1"));
        QCOMPARE(model.textTagAttributes(), (QList<int>{22, 26, 27}));
        QCOMPARE(model.fieldTableValue("name", 2), QString("Title"));
        // The answer keeps the order asked for, not table order: row 2 gives 27, row 0 gives 22,
        // and row 9, past the end, is dropped.
        QCOMPARE(model.tagsOfRows({2, 0, 9}), (QList<int>{27, 22}));
    }

    // The constructor must leave the shared column names alone, since other text may still be
    // formatted with them.
    void aNewTextFilePaneKeepsTheColumns()
    {
        ImportRecordFormatter::setCustomFields({"Code"});
        ImportPaneModel model(ImportFormats::TextFilePane, *m_defaults);
        QCOMPARE(ImportRecordFormatter::customFields(), QStringList{"Code"});
    }

    void fieldTable_data()
    {
        QTest::addColumn<QString>("pane");
        QTest::addColumn<QString>("column");
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("value");
        // Rows count from 0, the numbers shown from 1.
        QTest::newRow("number") << ImportFormats::FinderPane << "number" << 0 << "1";
        QTest::newRow("name") << ImportFormats::FinderPane << "name" << 1 << "Filename";
        // An unknown column gives a null string, while the pane without tags below gives an empty
        // one that isn't null.
        QTest::newRow("other column") << ImportFormats::FinderPane << "size" << 1 << QString();
        QTest::newRow("a pane without tags") << ImportFormats::VideoPane << "name" << 0 << "";
        QTest::newRow("photo title") << ImportFormats::PhotoPane << "name" << 1 << "Title";
    }
    void fieldTable()
    {
        QFETCH(QString, pane);
        QFETCH(QString, column);
        QFETCH(int, row);
        QFETCH(QString, value);
        const QString found = ImportPaneModel(pane, *m_defaults).fieldTableValue(column, row);
        QCOMPARE(found, value);
        // QString compares null and empty as equal, so the line above can't tell the two apart.
        QCOMPARE(found.isNull(), value.isNull());
    }

    // User formats go behind the closing separator: the first seven entries keep indexes 0 to 6,
    // "Mine" lands at 7, and one more entry follows it.
    void menusWithAndWithoutUserFormats()
    {
        ImportPaneModel model(ImportFormats::FinderPane, *m_defaults);
        QCOMPARE(model.dataFormats().size(), 7);
        QVERIFY(model.dataFormats().last().isSeparator());
        QVERIFY(
            ImportFormats::setCustomFormats(ImportFormats::FinderPane, {{"Mine", "#FN", "\n"}}, *m_defaults));
        // The formats were written to the defaults, not to the model, so the menu has to be
        // rebuilt before it is counted again.
        model.validateDataFormats(*m_defaults);
        QCOMPARE(model.dataFormats().size(), 9);
        QCOMPARE(model.dataFormats().at(7).description, QString("Mine"));
    }

    // The offered tags shrink from nine to five, and 14, the album tag, is not among them. Artist,
    // 13, stays although the record has no "Artist" key, so the list isn't drawn from the record's
    // keys.
    void kilneryProjectsOfferArtistsButNoAlbums()
    {
        ImportPaneModel model(ImportFormats::MusicPane, *m_defaults);
        QCOMPARE(model.numberOfTextTagAttributes(), 9);
        model.setImportedList({QVariantMap{{"Name", "Intro"}, {"PlayList Name", "Disc"}}}, true);
        model.validateDataFormats(*m_defaults);
        model.validateTextTagAttributes();
        QVERIFY(model.isKilneryImport());
        QCOMPARE(model.textTagAttributes(), (QList<int>{22, 19, 12, 13, 18}));
        QCOMPARE(model.dataFormats().size(), 7); // six built-ins and the closing separator
    }

    // The title is static, shared by all panes. Constructing another pane clears it, which is why
    // the otherwise unused second model is needed.
    void lastFormatTitle()
    {
        ImportPaneModel music(ImportFormats::MusicPane, *m_defaults);
        music.chooseFormat({"Title,", "#SN", ", "});
        QCOMPARE(ImportPaneModel::lastFormatTitle(), QString("Title,"));
        ImportPaneModel another(ImportFormats::PhotoPane, *m_defaults);
        QVERIFY(ImportPaneModel::lastFormatTitle().isEmpty());
    }

    // The elements here are plain strings, not records. Each one ends with a line break, the last
    // included, whereas formatList puts its delimiter only between texts.
    void videoTextsOneALine()
    {
        ImportPaneModel model(ImportFormats::VideoPane, *m_defaults);
        model.setImportedList({"My Disc", "Menu", "Play"});
        QCOMPARE(model.importData().string(), QString("My Disc\nMenu\nPlay\n"));
        QVERIFY(model.dataFormats().isEmpty());
    }
};

// The class with Q_OBJECT lives in a .cpp file, so its moc output must be included below; without
// it the meta-object is undefined and QtTest has no slots to call.
SW_TEST(TestImportPaneModel)
#include "tst_importpanemodel.moc"
