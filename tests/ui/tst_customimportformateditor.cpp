// The format editor a pane opens from "Other...": it works on a copy of the
// pane's own formats and stores them only on OK, names new formats "Untitled
// Format" and up, shows a data-format string as literal text and tokens and
// saves it back unchanged, deletes a token as one unit, and appends dragged
// field rows as tokens in the order dragged.
#include "DialogScript.h"
#include "TestSupport.h"
#include "import/ImportFormatTokens.h"
#include "import/ImportFormats.h"
#include "import/ui/CCDCustomImportFormatController.h"
#include "import/ui/CCDDropAcceptTextField.h"
#include "import/ui/CCDImportMediaController.h"
#include "platform/Defaults.h"
#include "text/CCTextTagAttribute.h"
#include "text/SystemAttributeName.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDropEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QPushButton>
#include <QSplitter>
#include <QTableView>
#include <QVBoxLayout>

#include <memory>

namespace {

// The scripts below match the dialog by this name. It has to equal the name the editor is run
// under, or a script would not meet its dialog.
const QString kEditor = QStringLiteral("CustomImportFormatEditor");

// A music pane with a small form of its own: popup, split and field table.
class TestPane : public CCDImportMediaController
{
public:
    // The popup, table and splitter are created without a parent. The layout is installed on form,
    // so adding them makes form their owner, and setUpPane only receives pointers. As a member of
    // the derived class, form is destroyed before the base class destructor runs, so by then those
    // widgets are gone.
    TestPane() : CCDImportMediaController(ImportFormats::MusicPane)
    {
        auto* layout = new QVBoxLayout(&form);
        auto* popUp = new QComboBox;
        auto* split = new QSplitter(Qt::Vertical);
        auto* table = new QTableView;
        split->addWidget(new QWidget);
        layout->addWidget(popUp);
        layout->addWidget(table);
        layout->addWidget(split);
        setUpPane({&form, split, popUp, table, nullptr});
    }
    // Picks "Other...", the popup's last item.
    void openEditor() { importDataFormatsPopUp(formatsPopUp()->count() - 1); }

    QWidget form;
};

// Gives null for a dialog of another class. The callbacks use the result without a check, so they
// belong only in scripts driven under the editor's name.
CCDCustomImportFormatController* editorOf(QDialog* dialog)
{
    return qobject_cast<CCDCustomImportFormatController*>(dialog);
}

// Searches the whole widget tree below the dialog by object name and type. The strings passed in
// are therefore tied to the object names set in the editor: renaming a widget there, or changing
// its class, turns the result into null here.
template <class T> T* part(QDialog* dialog, const char* name)
{
    return dialog->findChild<T*>(QString::fromLatin1(name));
}

QStringList descriptions(const QList<ImportFormat>& formats)
{
    QStringList names;
    for (const ImportFormat& format : formats)
        names.append(format.description);
    return names;
}

QStringList popUpTitles(const QComboBox* popUp)
{
    QStringList titles;
    for (int i = 0; i < popUp->count(); ++i)
        titles.append(popUp->itemText(i));
    return titles;
}

// The tags of the field's tokens, in order; one entry per token.
QList<int> tokenTags(const sw::AttributedString& text)
{
    // Runs without the tag attribute are literal text and are skipped. The attribute is fetched by
    // identity, so two neighbouring tokens with the same tag number can still be two runs:
    // "#SN#SN" is expected to give 12, 12 and not a single 12.
    QList<int> tags;
    for (const sw::AttributeRun& run : text.runs())
        if (const auto tag = run.attributes.identityValue<CCTextTagAttribute>(sw::AttributeName::TextTag))
            tags.append(tag->tag());
    return tags;
}

// QVERIFY returns only from the function it stands in. If storing fails here the test is marked as
// failed, but the calling test still runs on to its end.
void storeFormats(const QList<ImportFormat>& formats)
{
    QVERIFY(ImportFormats::setCustomFormats(ImportFormats::MusicPane, formats));
}

// The three values are the name, the format string and the delimiter between entries. This one has
// the #GP code in front, which makes no token but ticks the grouping check box, and a line break
// as its delimiter.
const ImportFormat kGrouped{QStringLiteral("By artist"), QStringLiteral("#GP#SA - #SL"),
                            QStringLiteral("\n")};
const ImportFormat kTitles{QStringLiteral("Titles"), QStringLiteral("#SN"), QStringLiteral(", ")};

// Places the caret (or a selection) in the field.
void select(CCDDropAcceptTextField* field, int from, int to)
{
    // The first setPosition moves anchor and caret together, the second drags only the caret, so
    // equal values give a plain caret and different ones a selection. textCursor() returns a copy,
    // which is why the changed cursor must be set back on the field.
    QTextCursor cursor = field->textCursor();
    cursor.setPosition(from);
    cursor.setPosition(to, QTextCursor::KeepAnchor);
    field->setTextCursor(cursor);
}

} // namespace

// The tests that open the dialog share one order: seed the stored formats, build a TestPane,
// register a callback with the DialogScript, then call openEditor. The callback works on the real
// widgets while the dialog is open, and its return value ends the dialog: 1 stands for OK and 0
// for Cancel. After that the test reads the stored formats back. The token editing and copying
// tests need no pane and use a controller of their own.
class TestCustomImportFormatEditor : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls this before each test function and again before each data row, so no row sees
    // formats left behind by the one before. Only the music pane's list is emptied.
    void init() { storeFormats({}); }

    void okStoresNumberedUntitledFormats()
    {
        TestPane pane;
        DialogScript script;
        script.drive(kEditor, [](QDialog* dialog) {
            CCDCustomImportFormatController* editor = editorOf(dialog);
            // A pane without formats of its own starts with a new one, selected.
            const QStringList first{"Untitled Format"};
            // Ending with 0 here leaves the list empty, so the comparison of the stored names
            // further down fails too.
            if (descriptions(editor->formats().formats()) != first || editor->formats().selectedRow() != 0)
                return 0;
            // Two clicks on top of the format the editor started with make three. The first name
            // has no number and counting starts at 1, so the last one is "Untitled Format 2". Each
            // new format takes the selection, which is why that name ends up chosen in the pane's
            // popup.
            part<QPushButton>(dialog, "_addFormatBtn")->click();
            part<QPushButton>(dialog, "_addFormatBtn")->click();
            return 1;
        });
        pane.openEditor();
        QVERIFY(script.finished());

        const QStringList names{"Untitled Format", "Untitled Format 1", "Untitled Format 2"};
        QCOMPARE(descriptions(ImportFormats::customFormats(ImportFormats::MusicPane)), names);
        // The pane's menu now lists them after a separator, the last one edited chosen.
        for (const QString& name : names)
            QVERIFY(popUpTitles(pane.formatsPopUp()).contains(name));
        QCOMPARE(pane.formatsPopUp()->currentText(), QStringLiteral("Untitled Format 2"));
    }

    void cancelStoresNothing()
    {
        storeFormats({kTitles});
        TestPane pane;
        DialogScript script;
        script.drive(kEditor, [](QDialog* dialog) {
            // The rename comes before the add, so there is both a changed and a new format to
            // throw away. Cancel must drop the two together.
            part<QLineEdit>(dialog, "_formatNameTextField")->setText(QStringLiteral("Renamed"));
            part<QPushButton>(dialog, "_addFormatBtn")->click();
            part<QPushButton>(dialog, "_cancelButton")->click();
            return 0;
        });
        pane.openEditor();
        QVERIFY(script.finished());
        QCOMPARE(ImportFormats::customFormats(ImportFormats::MusicPane), QList<ImportFormat>{kTitles});
        QVERIFY(!popUpTitles(pane.formatsPopUp()).contains(QStringLiteral("Renamed")));
    }

    void editsGoIntoTheSelectedFormatOnOk()
    {
        // Two stored formats are needed to show that an edit reaches the selected one and leaves
        // its neighbour alone.
        storeFormats({kTitles, kGrouped});
        TestPane pane;
        DialogScript script;
        script.drive(kEditor, [](QDialog* dialog) {
            // The format the popup chose last is preselected: none here, so the first.
            auto* formats = part<QListWidget>(dialog, "_formatsTable");
            if (formats->currentRow() != 0)
                return 0;
            // The row has to change before the fields are edited, because name and delimiter
            // belong to whichever row is selected. Done the other way round, the edits would go to
            // "Titles".
            formats->setCurrentRow(1);
            part<QLineEdit>(dialog, "_formatNameTextField")->setText(QStringLiteral("Artists"));
            auto* delimiters = part<QComboBox>(dialog, "_delimitersPopUp");
            // Looked up by item data, which holds the real delimiter, and not by the text shown in
            // the popup. The same "; " is expected in the stored format below.
            delimiters->setCurrentIndex(delimiters->findData(QStringLiteral("; ")));
            return 1;
        });
        pane.openEditor();
        // Only name and delimiter were edited, so the format string must come back exactly as it
        // was, including its #GP code.
        const ImportFormat artists{QStringLiteral("Artists"), kGrouped.format, QStringLiteral("; ")};
        QCOMPARE(ImportFormats::customFormats(ImportFormats::MusicPane),
                 (QList<ImportFormat>{kTitles, artists}));
        QCOMPARE(pane.formatsPopUp()->currentText(), QStringLiteral("Artists"));
    }

    void withoutASelectedRowNothingIsSavedOrRemoved()
    {
        storeFormats({kTitles, kGrouped});
        TestPane pane;
        DialogScript script;
        script.drive(kEditor, [](QDialog* dialog) {
            // Row -1 means no current item. The name typed next and the click on remove then have
            // no format to act on, and OK must write back both formats as they were.
            part<QListWidget>(dialog, "_formatsTable")->setCurrentRow(-1);
            part<QLineEdit>(dialog, "_formatNameTextField")->setText(QStringLiteral("Lost"));
            part<QPushButton>(dialog, "_removeFormatBtn")->click();
            return 1;
        });
        pane.openEditor();
        QCOMPARE(ImportFormats::customFormats(ImportFormats::MusicPane),
                 (QList<ImportFormat>{kTitles, kGrouped}));
    }

    void anEmptyNameBecomesAnUntitledName()
    {
        storeFormats({kTitles});
        TestPane pane;
        DialogScript script;
        script.drive(kEditor, [](QDialog* dialog) {
            part<QLineEdit>(dialog, "_formatNameTextField")->clear();
            return 1;
        });
        pane.openEditor();
        const QList<ImportFormat> stored = ImportFormats::customFormats(ImportFormats::MusicPane);
        // The replacement name follows the same rule as a new format. No other format holds
        // "Untitled Format", so it gets no number.
        QCOMPARE(descriptions(stored), QStringList{"Untitled Format"});
        // Saved as a format, not as a separator of the menu.
        QCOMPARE(pane.formatsPopUp()->currentText(), QStringLiteral("Untitled Format"));
    }

    // The stored and saved columns differ only where the editor normalises the string. The tokens
    // column lists tag numbers in field order, for example 13 for #SA, 14 for #SL and 12 for #SN.
    // #GP is missing from that list because it is shown by the check box, which the group column
    // covers.
    void formatStringRoundTrip_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("saved");
        QTest::addColumn<QList<int>>("tokens");
        QTest::addColumn<bool>("group");

        QTest::newRow("grouped artist and album around literal text")
            << "#GP#SA - #SL"
            << "#GP#SA - #SL" << QList<int>{13, 14} << true;
        QTest::newRow("numbered titles with tabs and brackets")
            << "#NO.\t#SN\t(#SD)"
            << "#NO.\t#SN\t(#SD)" << QList<int>{22, 12, 18} << false;
        // Guards against merging: neighbouring stretches of text with equal attributes could
        // easily be joined into one, and one #SN would then be lost on saving.
        QTest::newRow("equal tokens side by side stay two") << "#SN#SN"
                                                            << "#SN#SN" << QList<int>{12, 12} << false;
        QTest::newRow("lower-case codes come back in capitals") << "#sa / #sl"
                                                                << "#SA / #SL" << QList<int>{13, 14} << false;
        // A "#" without a two-character code leaves the field, and so the saved format.
        QTest::newRow("a '#' near the end goes") << "#SN #"
                                                 << "#SN " << QList<int>{12} << false;
        // The text has no token at all, so the expected list is empty. Only the "#" is dropped;
        // the space before it is literal text and stays.
        QTest::newRow("a '#' at the end of text goes") << "Disc #"
                                                       << "Disc " << QList<int>{} << false;
    }
    void formatStringRoundTrip()
    {
        QFETCH(QString, stored);
        QFETCH(QString, saved);
        QFETCH(QList<int>, tokens);
        QFETCH(bool, group);
        storeFormats({ImportFormat{QStringLiteral("Mine"), stored, QStringLiteral("\n")}});
        TestPane pane;
        DialogScript script;
        // The callback runs inside openEditor, while this function is still active, so it can
        // capture the fetched values by reference.
        script.drive(kEditor, [&](QDialog* dialog) {
            CCDCustomImportFormatController* editor = editorOf(dialog);
            if (tokenTags(editor->formatTextField()->attributedText()) != tokens ||
                part<QCheckBox>(dialog, "_groupFieldsCheckBox")->isChecked() != group ||
                editor->formatString() != saved)
                return 0;
            return 1;
        });
        pane.openEditor();
        const QList<ImportFormat> formats = ImportFormats::customFormats(ImportFormats::MusicPane);
        QCOMPARE(formats.size(), 1);
        QCOMPARE(formats.first().format, saved);
    }

    // The offsets count characters as displayed: "Artist" fills 0 to 6, " - " fills 6 to 9 and
    // "Album" 9 to 14. Backspace at 8 removes the hyphen at 7 and leaves two spaces. A selection
    // from 7 to 11 ends inside "Album", grows to 14 and leaves "#SA ".
    void tokenEditing_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("format");

        // The field shows "Artist - Album": tokens at 0-6 and 9-14.
        QTest::newRow("backspace after a token removes it whole")
            << 6 << 6 << int(Qt::Key_Backspace) << " - #SL";
        QTest::newRow("backspace at the end removes the last token")
            << 14 << 14 << int(Qt::Key_Backspace) << "#SA - ";
        QTest::newRow("backspace after literal text removes one character")
            << 8 << 8 << int(Qt::Key_Backspace) << "#SA  #SL";
        QTest::newRow("delete before a token removes it whole") << 0 << 0 << int(Qt::Key_Delete) << " - #SL";
        QTest::newRow("delete before literal text removes one character")
            << 6 << 6 << int(Qt::Key_Delete) << "#SA- #SL";
        QTest::newRow("a caret inside a token selects it, and typing replaces it")
            << 3 << 3 << int(Qt::Key_X) << "x - #SL";
        QTest::newRow("typing after a token stays literal") << 6 << 6 << int(Qt::Key_X) << "#SAx - #SL";
        QTest::newRow("a selection ending in a token takes it in")
            << 7 << 11 << int(Qt::Key_Backspace) << "#SA ";
    }
    void tokenEditing()
    {
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(int, key);
        QFETCH(QString, format);
        CCDCustomImportFormatController editor;
        editor.setFormatString(QStringLiteral("#SA - #SL"));
        CCDDropAcceptTextField* field = editor.formatTextField();
        // The offsets in the data rows hold only for this displayed text. If a token's title
        // changes, this check fails first and points to the cause.
        QCOMPARE(field->toPlainText(), QStringLiteral("Artist - Album"));
        select(field, from, to);
        // The letter is sent as a character, so the text typed is the lower-case x that the rows
        // expect in the format.
        if (key == Qt::Key_X)
            QTest::keyClick(field, 'x');
        else
            QTest::keyClick(field, Qt::Key(key));
        QCOMPARE(editor.formatString(), format);
    }

    void copiedTokensStayTokens()
    {
        CCDCustomImportFormatController editor;
        editor.setFormatString(QStringLiteral("#SA - #SL"));
        CCDDropAcceptTextField* field = editor.formatTextField();
        // Characters 0 to 8 are the token "Artist" and the literal " -". Pasted at 14, the end,
        // they add "#SA -" to the format. If the paste carried plain text only, the format would
        // end in the word "Artist" and the third tag would be missing.
        select(field, 0, 8);
        field->copy();
        select(field, 14, 14);
        field->paste();
        QCOMPARE(editor.formatString(), QStringLiteral("#SA - #SL#SA -"));
        QCOMPARE(tokenTags(field->attributedText()), (QList<int>{13, 14, 13}));
    }

    void draggedRowsAreAppendedInOrder()
    {
        TestPane pane;
        DialogScript script;
        QList<int> expected;
        script.drive(kEditor, [&](QDialog* dialog) {
            CCDCustomImportFormatController* editor = editorOf(dialog);
            CCDDropAcceptTextField* field = editor->formatTextField();
            // The field starts with a token and a space, and the caret is put at the start. Fields
            // inserted at the caret or at the drop point would land before "#NO.", so the result
            // shows that they were appended.
            editor->setFormatString(QStringLiteral("#NO. "));
            select(field, 0, 0);

            auto* table = part<QTableView>(dialog, "_tableView");
            QAbstractItemModel* model = table->model();
            if (model->rowCount() != pane.model().numberOfTextTagAttributes())
                return 0;
            // Deliberately not in ascending order, so sorting the rows on the way would change the
            // result. Their tags are 14, 12 and 13, which gives #SL#SN#SA.
            const QList<int> rows{4, 2, 3};
            for (int row : rows)
                expected.append(pane.model().textTagAttributes().at(row));
            // mimeData hands over a new object that the caller must delete. No QDrag takes it
            // here, so the unique_ptr keeps it alive for both events and frees it afterwards.
            std::unique_ptr<QMimeData> data(
                model->mimeData({model->index(4, 1), model->index(2, 1), model->index(3, 1)}));

            // Offered for a move, taken as a copy; dropped at the start, appended at the end.
            QDragEnterEvent enter(QPoint(3, 3), Qt::CopyAction | Qt::MoveAction, data.get(), Qt::LeftButton,
                                  Qt::NoModifier);
            // In a scrolling text widget the viewport is what receives drag and drop events, so
            // they go there and not to the field itself.
            QApplication::sendEvent(field->viewport(), &enter);
            if (!enter.isAccepted() || enter.dropAction() != Qt::CopyAction)
                return 0;
            QDropEvent drop(QPointF(3, 3), Qt::CopyAction | Qt::MoveAction, data.get(), Qt::LeftButton,
                            Qt::NoModifier);
            QApplication::sendEvent(field->viewport(), &drop);
            return 1;
        });
        pane.openEditor();
        QVERIFY(script.finished());
        QCOMPARE(expected, (QList<int>{14, 12, 13}));
        const QList<ImportFormat> formats = ImportFormats::customFormats(ImportFormats::MusicPane);
        QCOMPARE(formats.size(), 1);
        QCOMPARE(formats.first().format, QStringLiteral("#NO. #SL#SN#SA"));
    }

    void addFieldAppendsTheSelectedRow()
    {
        TestPane pane;
        DialogScript script;
        script.drive(kEditor, [](QDialog* dialog) {
            auto* table = part<QTableView>(dialog, "_tableView");
            // No selected row: nothing to add.
            part<QPushButton>(dialog, "_addFieldBtn")->click();
            // The first click had no selected row and must add nothing, or the saved format would
            // hold more than this one field. Row 2 carries tag 12, which is saved as #SN.
            table->selectRow(2);
            part<QPushButton>(dialog, "_addFieldBtn")->click();
            return 1;
        });
        pane.openEditor();
        QCOMPARE(ImportFormats::customFormats(ImportFormats::MusicPane).first().format,
                 QStringLiteral("#SN"));
    }

    void controlsFollowTheFormats()
    {
        TestPane pane;
        DialogScript script;
        script.drive(kEditor, [](QDialog* dialog) {
            CCDCustomImportFormatController* editor = editorOf(dialog);
            auto* delimiters = part<QComboBox>(dialog, "_delimitersPopUp");
            auto* group = part<QCheckBox>(dialog, "_groupFieldsCheckBox");
            auto* name = part<QLineEdit>(dialog, "_formatNameTextField");
            // A new, empty format: named, but nothing to delimit or group yet.
            const bool emptyFormat = name->isEnabled() && !editor->formatTextField()->isHidden() &&
                                     !delimiters->isEnabled() && !group->isEnabled();
            // Adds the token straight to the field, without a drop or a click. Delimiter and
            // grouping must still become available, so they have to follow the field's content and
            // not the way it was filled.
            editor->formatTextField()->appendTextTag(12);
            const bool withToken = delimiters->isEnabled() && group->isEnabled();
            // This removes the only format. The name is then disabled, the format field hidden,
            // and neither removing nor adding a field is possible.
            part<QPushButton>(dialog, "_removeFormatBtn")->click();
            const bool noFormats = !name->isEnabled() && editor->formatTextField()->isHidden() &&
                                   !part<QPushButton>(dialog, "_removeFormatBtn")->isEnabled() &&
                                   !part<QPushButton>(dialog, "_addFieldBtn")->isEnabled();
            return emptyFormat && withToken && noFormats ? 1 : 0;
        });
        pane.openEditor();
        // OK with every format removed stores an empty list.
        QVERIFY(ImportFormats::customFormats(ImportFormats::MusicPane).isEmpty());
        // The setting is one map with an entry for each pane, so the music pane's key must remain
        // in it with its empty list.
        QVERIFY(sw::Defaults::standard()
                    .objectForKey(ImportFormats::CustomImportFormatsKey)
                    .toMap()
                    .contains(ImportFormats::MusicPane));
    }
};

// The moc file included after this line holds the meta-object code of the class above. It is
// needed because a class with Q_OBJECT is defined in a .cpp file.
SW_TEST(TestCustomImportFormatEditor)
#include "tst_customimportformateditor.moc"
