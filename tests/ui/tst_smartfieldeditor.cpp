// The smart-field sheet: the tab and row it opens on for each kind of field,
// the offered rows and their previews, and the codes and context it ends with.
#include "DialogScript.h"
#include "TestSupport.h"
#include "inspector/CSmartFieldEditor.h"
#include "kernel/document/CFTSmartField.h"
#include "platform/Defaults.h"
#include "views/CSmartFieldEditorDelegate.h"

#include <QDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>

namespace {

// Drives the shared smart-field editor through its dialog and checks what it shows and how it
// ends. Each test builds a field of a numbered category, queues a DialogScript action under this
// dialog name, then starts the editor; the script must be queued first, because the results are
// read as soon as the start call returns. Checks made while the dialog is open run inside the
// script's callback, the others read the editor or the recording delegate afterwards. The editor
// is one shared object, so cleanup discards it between tests.
const QString kName = QStringLiteral("SmartFieldEditor");

// Records what the editor reports at its end. The code starts at -1, which no test expects, so a
// callback that never came can't pass for 0 or 1. A null context alone doesn't tell the two apart.
struct Ending : CSmartFieldEditorDelegate
{
    int code = -1;
    CFTComponent* context = nullptr;
    void smartFieldEditorSheetDidEnd(int returnCode, CFTComponent* contextInfo) override
    {
        code = returnCode;
        context = contextInfo;
    }
};

// The caller owns the field and must keep it alive while the sheet runs, since the editor is
// handed the bare pointer.
std::unique_ptr<CFTSmartField> field(int category, const QString& format)
{
    auto smartField = std::make_unique<CFTSmartField>(0, 0, nullptr, textCategory(category));
    smartField->SetDataFormat(format);
    return smartField;
}

QTableWidget* table(QDialog* dialog, const char* name)
{
    return dialog->findChild<QTableWidget*>(QString::fromLatin1(name));
}

// Gives the top row of the first selected range, or -1 when nothing is selected, which the data
// rows use for a format that matches no date row.
int selectedRow(QTableWidget* table)
{
    const auto ranges = table->selectedRanges();
    return ranges.isEmpty() ? -1 : ranges.first().topRow();
}

} // namespace

class TestSmartFieldEditor : public QObject
{
    Q_OBJECT

    CSmartFieldEditor& editor() { return CSmartFieldEditor::sharedSmartFieldEditor(); }

private slots:
    void cleanup()
    {
        // Without this the next test would start with the editor, and the dialog, that the last
        // one left. The stored formats go too, because offeredRows writes two of them and they
        // would change the date rows of later tests.
        CSmartFieldEditor::resetShared();
        for (const char* key : {"NSDateFormatString", "NSShortDateFormatString",
                                "NSShortTimeDateFormatString", "NSTimeFormatString"})
            sw::Defaults::standard().removeObjectForKey(QString::fromLatin1(key));
    }

    void opensOnTheFieldsTabAndRow_data()
    {
        QTest::addColumn<int>("category");
        QTest::addColumn<QString>("format");
        QTest::addColumn<int>("tab");
        // A page field expects -1 here: its format belongs to the other tab, so the date table
        // must have no selection.
        QTest::addColumn<int>("dateRow");
        QTest::addColumn<QString>("dataFormat");
        // Four rows of the user's own formats come before "%x" and "%X"; "first" is row 0's format.
        QTest::newRow("date, empty format: first row") << 129 << "" << 0 << 0 << "first";
        QTest::newRow("date, a row's format") << 129 << "%X" << 0 << 5 << "%X";
        QTest::newRow("date, a format of its own") << 129 << "%d.%m." << 0 << -1 << "%d.%m.";
        QTest::newRow("page count") << 132 << "#C pages" << 1 << -1 << "#C pages";
        QTest::newRow("page number") << 131 << "#P" << 1 << -1 << "#P";
        QTest::newRow("page value") << 133 << "#A" << 1 << -1 << "#A";
        QTest::newRow("category 130: date tab") << 130 << "%x" << 0 << 4 << "%x";
    }
    void opensOnTheFieldsTabAndRow()
    {
        QFETCH(int, category);
        QFETCH(QString, format);
        QFETCH(int, tab);
        QFETCH(int, dateRow);
        QFETCH(QString, dataFormat);
        const auto component = field(category, format);
        DialogScript script;
        script.drive(kName, [&](QDialog* dialog) {
            // QCOMPARE leaves its function with a bare return on failure, which a lambda returning
            // int can't contain. The inner void lambda takes that return, and the outer one still
            // gives the dialog its code, so a failed check doesn't leave the sheet open.
            [&] {
                QCOMPARE(dialog->findChild<QTabWidget*>()->currentIndex(), tab);
                QCOMPARE(selectedRow(table(dialog, "_dateTimeFormatsTableView")), dateRow);
                // "first" is resolved only now, because row 0's format depends on the user's
                // locale and exists only once the editor has built its rows.
                QCOMPARE(editor().dataFormat(),
                         dataFormat == "first" ? editor().dateTimeFormats().first().fieldFormat : dataFormat);
            }();
            return 1;
        });
        Ending ending;
        QWidget window;
        editor().startSmartFieldEditor(component.get(), &window, &ending, {});
        QVERIFY(script.finished());
        // The 1 returned by the script has to reach the delegate unchanged.
        QCOMPARE(ending.code, 1);
    }

    void rowsAndPreviews_data()
    {
        QTest::addColumn<QVariantMap>("description");
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("preview");
        // With an empty description the page previews fall back to page 1 of 3. With page 2 of 5,
        // "#P" gives 2, "#C" gives 5, and "#A" and "#a" give the page number as a letter, B and b.
        const QVariantMap none;
        const QVariantMap page2of5{{"PageNumber", 2}, {"PageCount", 5}};
        const QVariantMap date{{"DateTime", QDateTime(QDate(2026, 3, 7), QTime(14, 5, 9))}};
        QTest::newRow("defaults: 1 of 3") << none << "#P of #C"
                                          << "1 of 3";
        QTest::newRow("defaults: 1/3") << none << "#P/#C"
                                       << "1/3";
        QTest::newRow("2 of 5") << page2of5 << "#P of #C"
                                << "2 of 5";
        QTest::newRow("count") << page2of5 << "#C"
                               << "5";
        QTest::newRow("small letter") << page2of5 << "#a"
                                      << "b";
        QTest::newRow("letter") << page2of5 << "#A"
                                << "B";
        QTest::newRow("date") << date << "%x"
                              << "7 Mar 2026";
        QTest::newRow("time") << date << "%X"
                              << "14:05:09";
    }
    void rowsAndPreviews()
    {
        QFETCH(QVariantMap, description);
        QFETCH(QString, format);
        QFETCH(QString, preview);
        // One date field serves for the page formats as well: both tables are filled whichever tab
        // the field opens on.
        const auto component = field(129, QString());
        DialogScript script;
        script.answer(kName, 1);
        Ending ending;
        editor().startSmartFieldEditor(component.get(), nullptr, &ending, description);
        QDialog* dialog = editor().window();
        // The format is looked for in the date rows, then in the page rows. A table row and its
        // entry in the format list share an index, so the index found in the list is used to read
        // the table.
        for (const char* name : {"_dateTimeFormatsTableView", "_pagesFormatsTableView"}) {
            QTableWidget* rows = table(dialog, name);
            const auto& formats =
                QByteArray(name).startsWith("_date") ? editor().dateTimeFormats() : editor().pageFormats();
            for (int row = 0; row < formats.size(); ++row)
                if (formats[row].fieldFormat == format) {
                    QCOMPARE(rows->item(row, 1)->text(), preview);
                    QCOMPARE(editor().objectValueForTableColumn(rows, QStringLiteral("Preview"), row),
                             preview);
                    QCOMPARE(editor().objectValueForTableColumn(rows, QStringLiteral("Description"), row),
                             formats[row].description);
                    // The first row with the format settles the test, so QFAIL is reached only
                    // when neither table offers it.
                    return;
                }
        }
        QFAIL("no row of that format");
    }

    void showsAnExampleOfItsFormat_data()
    {
        QTest::addColumn<int>("category");
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("example");
        const QDate day(2026, 3, 7);
        // Taken from the system locale rather than written out, so the expected text follows the
        // machine the test runs on.
        const QString longDate = QLocale::system().toString(day, QLocale::LongFormat);
        QTest::newRow("the date field's first row: the long date") << 129 << ""
                                                                   << "" << longDate;
        QTest::newRow("a date format of its own") << 129 << "%Y-%m-%d"
                                                  << ""
                                                  << "2026-03-07";
        // An empty "typed" leaves the field's own format in place. Otherwise the typed text
        // replaces it: "%x" overwritten by "%d.%m." turns 7 March into "07.03.".
        QTest::newRow("a date format typed") << 129 << "%x"
                                             << "%d.%m."
                                             << "07.03.";
        QTest::newRow("page of pages") << 131 << "#P of #C"
                                       << ""
                                       << "2 of 5";
        QTest::newRow("a page format typed") << 132 << "#P"
                                             << "Page #A"
                                             << "Page B";
    }
    void showsAnExampleOfItsFormat()
    {
        QFETCH(int, category);
        QFETCH(QString, format);
        QFETCH(QString, typed);
        QFETCH(QString, example);
        const auto component = field(category, format);
        // Holds for the categories used in these rows, 129, 131 and 132. Category 130 opens on the
        // date tab, so a row for it would need another test here.
        const bool page = category != 129;
        QString shown;
        DialogScript script;
        script.drive(kName, [&](QDialog* dialog) {
            auto* field = dialog->findChild<QLineEdit*>(page ? "_pagesDataFormatTextField"
                                                             : "_dateTimeDataFormatTextField");
            if (!typed.isEmpty()) {
                // Selecting everything first makes the typing replace the old format instead of
                // adding to it. Key events are used so that the label has to follow real editing.
                field->selectAll();
                QTest::keyClicks(field, typed);
            }
            // The label is copied out while the dialog is up and compared after the run, where a
            // failing QCOMPARE can simply return from the test.
            shown = dialog->findChild<QLabel*>(page ? "_pageExampleText" : "_dateExampleText")->text();
            return 1;
        });
        editor().startSmartFieldEditor(component.get(), nullptr, nullptr,
                                       {{"DateTime", QDateTime(QDate(2026, 3, 7), QTime(14, 5, 9))},
                                        {"PageNumber", 2},
                                        {"PageCount", 5}});
        QCOMPARE(shown, example);
    }

    void offeredRows()
    {
        const auto component = field(129, QString());
        DialogScript script;
        script.answer(kName, 1);
        const QDateTime when(QDate(2026, 3, 7), QTime(14, 5, 9));
        editor().startSmartFieldEditor(component.get(), nullptr, nullptr, {{"DateTime", when}});
        // The user's own formats, from the locale here, each previewed as the locale writes it.
        QCOMPARE(editor().dateTimeFormats().size(), 6);
        QTableWidget* dates = table(editor().window(), "_dateTimeFormatsTableView");
        const QLocale system = QLocale::system();
        // In row order: long date, short date, short date with time, short time. The patterns are
        // the system's, but the text is written with the C locale, so month and day names are
        // English: a pattern "dddd, d MMMM yyyy" gives "Saturday, 7 March 2026".
        const QString localeFormats[] = {
            system.dateFormat(QLocale::LongFormat), system.dateFormat(QLocale::ShortFormat),
            system.dateTimeFormat(QLocale::ShortFormat), system.timeFormat(QLocale::ShortFormat)};
        for (int row = 0; row < 4; ++row)
            QCOMPARE(dates->item(row, 1)->text(), QLocale::c().toString(when, localeFormats[row]));
        // One line a row, the labels whole.
        QVERIFY(!dates->wordWrap());
        QCOMPARE(dates->horizontalHeader()->sectionResizeMode(0), QHeaderView::ResizeToContents);
        // Wide enough for each label and its whole example.
        editor().window()->show();
        // Column widths are measured on the exposed window, after it has been laid out. The 4
        // pixels added to the text width keep it clear of the cell's edges.
        QVERIFY(QTest::qWaitForWindowExposed(editor().window()));
        for (int row = 0; row < dates->rowCount(); ++row)
            for (int column = 0; column < 2; ++column)
                QVERIFY2(dates->visualItemRect(dates->item(row, column)).width() >=
                             dates->fontMetrics().horizontalAdvance(dates->item(row, column)->text()) + 4,
                         qPrintable(dates->item(row, column)->text()));
        editor().window()->hide();
        QCOMPARE(editor().numberOfRowsInTableView(table(editor().window(), "_pagesFormatsTableView")), 6);
        // A null table counts as having no rows.
        QCOMPARE(editor().numberOfRowsInTableView(nullptr), 0);
        // The next start gets a new editor, so its rows come from the formats stored below and not
        // from the first half of the test. The table pointer above belongs to the old window and
        // isn't used past this point.
        CSmartFieldEditor::resetShared();

        // The user's own formats come first, in their fixed order.
        sw::Defaults::standard().setString(QStringLiteral("%H:%M"), QStringLiteral("NSTimeFormatString"));
        sw::Defaults::standard().setString(QStringLiteral("%A, %B %e"), QStringLiteral("NSDateFormatString"));
        script.answer(kName, 1);
        editor().startSmartFieldEditor(component.get(), nullptr, nullptr, {});
        QStringList descriptions, formats;
        for (const auto& row : editor().dateTimeFormats()) {
            descriptions << row.description;
            formats << row.fieldFormat;
        }
        // The labels are compared letter for letter, so the spelling here has to match the
        // editor's.
        QCOMPARE(descriptions, (QStringList{"Long Data Format", "Short Data Format", "Date/Time Format",
                                            "Time Format", "Full Date Format", "Full Time Format"}));
        QCOMPARE(formats.at(0), QStringLiteral("%A, %B %e"));
        QCOMPARE(formats.at(3), QStringLiteral("%H:%M"));
        QCOMPARE(formats.mid(4), (QStringList{"%x", "%X"}));
    }

    void endsWithTheSendersCode_data()
    {
        QTest::addColumn<QString>("sender");
        QTest::addColumn<bool>("createNewField");
        // These codes run opposite to QDialog's own, where Accepted is 1 and Rejected is 0: here
        // OK and a double click end with 0, Cancel with 1.
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("row"); // the date row whose format the editor ends with
        QTest::newRow("OK") << "_okButton" << false << 0 << 0;
        QTest::newRow("Cancel") << "_cancelButton" << false << 1 << 0;
        QTest::newRow("OK on a new field") << "_okButton" << true << 0 << 0;
        QTest::newRow("double click on a row") << "_dateTimeFormatsTableView" << true << 0 << 1;
    }
    void endsWithTheSendersCode()
    {
        QFETCH(QString, sender);
        QFETCH(bool, createNewField);
        QFETCH(int, code);
        QFETCH(int, row);
        const auto component = field(129, QString());
        DialogScript script;
        script.drive(kName, [&](QDialog* dialog) {
            dialog->show();
            // The search is by type as well as name, so the table's name finds no button and the
            // row falls through to the mouse branch.
            if (auto* button = dialog->findChild<QPushButton*>(sender)) {
                button->click();
            } else {
                QTableWidget* rows = table(dialog, "_dateTimeFormatsTableView");
                // Row 1 rather than row 0, which an empty format already selects, so the format at
                // the end proves that the click chose it. The point is in viewport coordinates,
                // hence the events go to the viewport.
                const QPoint at = rows->visualItemRect(rows->item(1, 0)).center();
                QTest::mouseClick(rows->viewport(), Qt::LeftButton, {}, at);
                QTest::mouseDClick(rows->viewport(), Qt::LeftButton, {}, at);
            }
            // Passes on the result the clicked control gave the dialog, so the code checked below
            // comes from the control and not from the script.
            return dialog->result();
        });
        Ending ending;
        QWidget window;
        editor().startSmartFieldEditor(component.get(), &window, &ending,
                                       {{"CreateNewField", createNewField}});
        QCOMPARE(ending.code, code);
        // The field comes back as context only when the description asked for a new field;
        // otherwise the delegate gets null.
        QCOMPARE(ending.context, createNewField ? component.get() : nullptr);
        QCOMPARE(editor().dataFormat(), editor().dateTimeFormats().at(row).fieldFormat);
        QVERIFY(!editor().window()->isVisible());
    }

    void selectingARowCopiesItsFormat()
    {
        const auto component = field(131, QStringLiteral("#P"));
        DialogScript script;
        script.drive(kName, [&](QDialog* dialog) {
            QTableWidget* rows = table(dialog, "_pagesFormatsTableView");
            rows->selectRow(0);
            // Read before the selection is cleared, so the two checks differ: selecting row 0
            // replaces the field's "#P" with "#P of #C", and clearing the selection must leave
            // that format standing.
            const QString chosen = editor().dataFormat();
            rows->clearSelection();
            [&] {
                QCOMPARE(chosen, QStringLiteral("#P of #C"));
                QCOMPARE(editor().dataFormat(), QStringLiteral("#P of #C"));
            }();
            return 0;
        });
        editor().startSmartFieldEditor(component.get(), nullptr, nullptr, {});
    }
};

SW_TEST(TestSmartFieldEditor)
#include "tst_smartfieldeditor.moc"
