// The export's accessory in the save panel and its options window, driven as
// a user would through scripted dialogs: the formats of Info.plist, the
// extension following the format, the format remembered, and every rule of
// the options window. Also runs under de_DE.UTF-8: SW_TEST_ALSO_UNDER_GERMAN_LOCALE
#include "DialogScript.h"
#include "DocumentTesting.h"
#include "TestSupport.h"
#include "document/CCDDocument.h"
#include "document/ExportOptions.h"
#include "document/ui/CCDExportAccViewController.h"
#include "foundation/CAEnvironment.h"
#include "foundation/ConversionUtilities.h"
#include "platform/Defaults.h"
#include "platform/ui/ActionRouter.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTreeView>

namespace options = sw::ExportOptions;

namespace {

// Searches all descendants of the parent by object name and by the type T. A control that is
// missing, renamed or of another class gives null after a warning with its name, which is what to
// look for in the log when a test ends abruptly.
template <class T> T* child(QObject* parent, const char* name)
{
    T* found = parent->findChild<T*>(QString::fromLatin1(name));
    if (!found)
        qWarning() << "no" << name;
    return found;
}

// Qt emits activated when the user picks an entry, not when code calls setCurrentIndex, so the
// signal is sent by hand. The index is set first, so that a slot reading currentIndex() already
// finds the new format.
void choose(QComboBox* popup, int index)
{
    popup->setCurrentIndex(index);
    emit popup->activated(index);
}

// Goes through the real button, so the window's own checks and storing run as they would for a
// user. Calling accept() on the window could pass them by.
void clickOK(QDialog* window)
{
    child<QDialogButtonBox>(window, "buttons")->button(QDialogButtonBox::Ok)->click();
}

// A save panel with the accessory, the format chosen.
struct Panel
{
    // The Qt dialog is used and not the platform's, because the tests and the accessory need its
    // child widgets.
    QFileDialog dialog;
    CCDExportAccViewController* controller = nullptr;

    // A format of 0 or more is an index into the popup and is chosen as a user would; a negative
    // one leaves the format the panel starts with. The name is set before the accessory is
    // prepared, so the accessory finds "Untitled" there. When preparing fails, nothing is chosen.
    Panel(CCDDocument* document, int format)
    {
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.selectFile(QStringLiteral("Untitled"));
        controller = CCDExportAccViewController::forDocument(document);
        if (!controller->prepareSavePanel(&dialog))
            qWarning() << "no accessory";
        else if (format >= 0)
            choose(controller->savePopup(), format);
    }
};

} // namespace

// Most tests follow one pattern: script.drive() registers a function for a named dialog, the call
// under test opens that dialog, and the function works its controls and returns the dialog's
// result. What the function saw is kept in local variables and compared after the call. Others
// work the options window directly through optionsWindow(), reset() and exportOK(), without
// running it as a dialog.
class TestExportAccessory : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test runs this before each test function and each data row, so that no row sees what an
    // earlier one stored. With both dictionaries gone the built-in option values apply. Unit 2 is
    // points, and format 0 is PDF, the first in the popup.
    void init()
    {
        sw::Defaults& defaults = sw::Defaults::standard();
        defaults.removeObjectForKey(options::kOptionsKey);
        defaults.removeObjectForKey(options::kJPEGOptionsKey);
        defaults.setInteger(2, QStringLiteral("FTMeasurementUnits"));
        CAEnvironment::setRecentExportSaveType(0);
    }

    void exportThroughThePanel()
    {
        auto document = documenttest::redLabel();
        QTemporaryDir folder;
        DialogScript script;
        QStringList names;
        // The function has to return the dialog's result, so QVERIFY, which expands to a plain
        // return, can't be used in it. A wrong state returns 0 instead, which declines the export
        // and makes the checks after the call fail.
        script.drive(QStringLiteral("Export"), [&](QDialog* dialog) {
            auto* panel = qobject_cast<QFileDialog*>(dialog);
            auto* popup = child<QComboBox>(dialog, "savePopup");
            // Title and item data are joined to one string for each entry, so a single comparison
            // below checks order, titles and types together.
            for (int i = 0; i < popup->count(); ++i)
                names << popup->itemText(i) + u'=' + popup->itemData(i).toString();
            const auto* name = child<QLineEdit>(dialog, "fileNameEdit");
            // init() set the remembered format to 0, so the name has to carry the PDF extension
            // before anything is chosen.
            if (name->text() != QLatin1String("Untitled.pdf"))
                return 0;
            choose(popup, 2);
            if (name->text() != QLatin1String("Untitled.jpg"))
                return 0;
            // The name is given without an extension; the file is looked for as cover.jpg below,
            // so the export has to add it.
            panel->selectFile(folder.filePath(QStringLiteral("cover")));
            return 1;
        });
        // The menu's action reaches the document through the responder chain.
        QVERIFY(sw::ActionRouter::sendAction(QStringLiteral("saveDocumentTo:"), document.get(), nullptr));
        // Shows that the dialog did open; without this, a call that returns early would leave the
        // list of names empty for a less obvious reason.
        QVERIFY(script.finished());
        QCOMPARE(names,
                 QStringList({QStringLiteral("PDF=NSPDFPboardType"), QStringLiteral("TIFF=NSTIFFPboardType"),
                              QStringLiteral("JPEG=JPEGImage")}));
        // The first export wrote both dictionaries: JPEG has no bleeds at 150 dpi.
        const QImage written(folder.filePath(QStringLiteral("cover.jpg")));
        // 250 pixels at 150 dpi are 250 / 150 * 72 = 120 points a side. A bleed around the label
        // would make the image larger than that.
        QCOMPARE(written.size(), QSize(250, 250));
        QVERIFY(sw::Defaults::standard().hasStoredValue(options::kOptionsKey));
        QVERIFY(sw::Defaults::standard().hasStoredValue(options::kJPEGOptionsKey));
        QCOMPARE(CAEnvironment::recentExportSaveType(), 2);

        // The next export starts on the format chosen last.
        int shown = -1;
        // Reads the popup before touching it, then declines, so the index is the one the panel
        // opened with.
        script.drive(QStringLiteral("Export"), [&](QDialog* dialog) {
            shown = child<QComboBox>(dialog, "savePopup")->currentIndex();
            return 0;
        });
        // A declined panel makes the export return false.
        QVERIFY(!document->saveDocumentTo());
        QCOMPARE(shown, 2);
    }

    // The name typed and the format chosen stay together: a known extension chooses its format,
    // a format chosen afterwards changes the extension, and what is written is what the name says.
    void nameAndFormatStayTogether_data()
    {
        // A row gives the starting format, the name typed and perhaps a format chosen afterwards,
        // then what the panel and the written file have to show. Formats are popup indexes: 0 PDF,
        // 1 TIFF, 2 JPEG.
        QTest::addColumn<int>("format");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("thenFormat"); // -1: none chosen after typing
        QTest::addColumn<QString>("shownName");
        QTest::addColumn<int>("shownFormat");
        QTest::addColumn<QByteArray>("written"); // the file's format, as Qt reads it
        QTest::newRow("TIFF chosen, export.jpg typed")
            << 1 << "export.jpg" << -1 << "export.jpg" << 2 << QByteArray("jpeg");
        QTest::newRow("JPEG chosen, export.tif typed")
            << 2 << "export.tif" << -1 << "export.tif" << 1 << QByteArray("tiff");
        // Typing .jpg first moves the popup from PDF to JPEG; choosing TIFF then replaces the
        // extension, so export.jpg becomes export.tiff. The extension put in is .tiff, though .tif
        // is understood as well when typed.
        QTest::newRow("export.jpg typed, then TIFF chosen")
            << 0 << "export.jpg" << 1 << "export.tiff" << 1 << QByteArray("tiff");
        // v2 is no known extension, so neither the popup nor the name field changes. The format's
        // own extension is added when the file is written, giving export.v2.jpg.
        QTest::newRow("another extension gets the format's")
            << 2 << "export.v2" << -1 << "export.v2" << 2 << QByteArray("jpeg");
    }
    void nameAndFormatStayTogether()
    {
        QFETCH(int, format);
        QFETCH(QString, typed);
        QFETCH(int, thenFormat);
        QFETCH(QString, shownName);
        QFETCH(int, shownFormat);
        QFETCH(QByteArray, written);
        // The starting format comes in as the remembered one, so the popup is on it when the panel
        // opens and no choice has been made in the panel yet.
        CAEnvironment::setRecentExportSaveType(format);
        auto document = documenttest::redLabel();
        QTemporaryDir folder;
        DialogScript script;
        QString name;
        int shown = -1;
        script.drive(QStringLiteral("Export"), [&](QDialog* dialog) {
            auto* panel = qobject_cast<QFileDialog*>(dialog);
            panel->setDirectory(folder.path());
            auto* edit = child<QLineEdit>(dialog, "fileNameEdit");
            // The field already holds a suggested name; selecting it lets the typed keys replace
            // it rather than add to it.
            edit->selectAll();
            // Key events make the line edit send textEdited, which setText() does not, so code
            // that reacts to typing runs here.
            QTest::keyClicks(edit, typed);
            auto* popup = child<QComboBox>(dialog, "savePopup");
            if (thenFormat >= 0)
                choose(popup, thenFormat);
            // Name and format are read before the panel is accepted, since they are what the user
            // sees at the moment of saving.
            name = edit->text();
            shown = popup->currentIndex();
            // QFileDialog declares accept() protected while QDialog has it public. The call
            // through the base class is virtual, so the file dialog's own version still runs.
            static_cast<QDialog*>(panel)->accept(); // as the Save button does
            return panel->result();
        });
        QVERIFY(document->saveDocumentTo());
        QVERIFY(script.finished());
        QCOMPARE(name, shownName);
        QCOMPARE(shown, shownFormat);
        const QStringList files = QDir(folder.path()).entryList(QDir::Files);
        // One file exactly: an export that wrote under both the typed and the completed name would
        // be caught here.
        QCOMPARE(files.size(), 1);
        // For the v2 row the file is expected under export.v2.jpg; in the other rows the name on
        // disk is the name shown.
        QCOMPARE(files.first(), QFileInfo(name).suffix() == QLatin1String("v2") ? name + ".jpg" : name);
        QImageReader reader(folder.filePath(files.first()));
        // By default the reader lets the file's extension guide it. Deciding from the content is
        // what reveals, say, TIFF data in a file called export.jpg.
        reader.setDecideFormatFromContent(true);
        QCOMPARE(reader.format(), written);
    }

    // A folder's name typed into the name field opens that folder; the name typed next is written there.
    void aFolderTypedOpensIt()
    {
        QTemporaryDir folder;
        // The folder has to exist beforehand; otherwise "sub/" names nothing that could be opened.
        QVERIFY(QDir(folder.path()).mkpath(QStringLiteral("sub")));
        auto document = documenttest::redLabel();
        DialogScript script;
        QString opened;
        script.drive(QStringLiteral("Export"), [&](QDialog* dialog) {
            auto* panel = qobject_cast<QFileDialog*>(dialog);
            panel->setDirectory(folder.path());
            panel->show();
            auto* edit = child<QLineEdit>(dialog, "fileNameEdit");
            edit->selectAll();
            QTest::keyClicks(edit, QStringLiteral("sub/"));
            static_cast<QDialog*>(panel)->accept();
            // Read right after the first accept, because the folder opened is the result being
            // tested; it is compared again after the export.
            opened = panel->directory().absolutePath();
            // Only a panel that stayed open in the folder goes on; any other end writes nothing.
            if (panel->result() == QDialog::Accepted || opened != folder.filePath(QStringLiteral("sub")))
                return 0;
            // Clears whatever the field holds after the folder was opened, so that "cover" alone
            // is the name.
            edit->selectAll();
            QTest::keyClicks(edit, QStringLiteral("cover"));
            static_cast<QDialog*>(panel)->accept();
            // The script shows the panel itself, so it also takes it off the screen before handing
            // back the result.
            panel->hide();
            return panel->result();
        });
        QVERIFY(document->saveDocumentTo());
        QCOMPARE(opened, folder.filePath(QStringLiteral("sub")));
        // Nothing may be left in the outer folder. Hidden files are listed too, so a file whose
        // name is just an extension, such as .pdf, would be found; the folder sub is not a file
        // and does not count.
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
        // The extension shows that the format chosen at the start, PDF, still applied after the
        // change of folder.
        QCOMPARE(QDir(folder.filePath(QStringLiteral("sub"))).entryList(QDir::Files | QDir::Hidden),
                 QStringList{QStringLiteral("cover.pdf")});
    }

    // A document beside the exports is listed as a document, and the list's size, kind and
    // date show whole beside the names.
    void panelListsDocumentsWithWholeColumns()
    {
        QTemporaryDir folder;
        // Both entries are directories. Only the extension sets the document apart, which is why
        // the kinds of the two are compared at the end.
        QVERIFY(QDir(folder.path()).mkpath(QStringLiteral("Cover.slvdoc")));
        QVERIFY(QDir(folder.path()).mkpath(QStringLiteral("Photos")));
        auto document = documenttest::redLabel();
        DialogScript script;
        QString documentKind, folderKind;
        script.drive(QStringLiteral("Export"), [&](QDialog* dialog) {
            auto* panel = qobject_cast<QFileDialog*>(dialog);
            panel->setDirectory(folder.path());
            // The detail view is the one with size, kind and date columns; it is the tree view
            // looked up below.
            panel->setViewMode(QFileDialog::Detail);
            panel->show();
            auto* files = panel->findChild<QFileSystemModel*>();
            auto* list = panel->findChild<QTreeView*>(QStringLiteral("treeView"));
            // The inner function returns nothing, so QVERIFY can be used in it. If a check fails,
            // it ends just this inner function, and the panel is still hidden and declined
            // afterwards.
            [&] {
                QVERIFY(files && list);
                QVERIFY(QTest::qWaitForWindowExposed(panel));
                // QFileSystemModel reads a directory in the background, so the rows turn up some
                // time after setDirectory(). Kinds and column widths are worth reading once both
                // entries are there.
                QTRY_VERIFY(files->index(folder.filePath(QStringLiteral("Photos"))).isValid() &&
                            files->rowCount(files->index(folder.path())) == 2);
                documentKind = files->type(files->index(folder.filePath(QStringLiteral("Cover.slvdoc"))));
                folderKind = files->type(files->index(folder.filePath(QStringLiteral("Photos"))));
                // Lets pending layout and resize events run before the columns are measured.
                QApplication::processEvents();
                const QHeaderView* header = list->header();
                // Starts at 1, as column 0 holds the names and the other columns are the ones that
                // must show whole.
                for (int column = 1; column < header->count(); ++column) {
                    // QTreeView makes sizeHintForColumn() protected, QAbstractItemView has it
                    // public; the cast reaches the same virtual function. The hint is the width
                    // the column's contents need.
                    QVERIFY2(header->sectionSize(column) >=
                                 static_cast<const QAbstractItemView*>(list)->sizeHintForColumn(column),
                             qPrintable(QString::number(column)));
                    // The right edge of the column has to lie within the visible part, so that no
                    // scrolling sideways is needed to read it.
                    QVERIFY(header->sectionViewportPosition(column) + header->sectionSize(column) <=
                            list->viewport()->width());
                }
            }();
            panel->hide();
            return 0;
        });
        QVERIFY(!document->saveDocumentTo());
        QVERIFY(script.finished());
        QCOMPARE(documentKind, QStringLiteral("Sleevewright Document"));
        // A plain folder must keep a kind of its own; calling each directory a document would
        // satisfy the check above.
        QVERIFY(folderKind != documentKind);
    }

    // Bleeds are stored in points and shown in the chosen unit, so each row pairs a stored value
    // with its shown one. 9 pt are 9 / 72 = 0.125 in. The largest bleed is 72 pt in each unit: 1
    // in, 25.4 mm or 72 pt.
    void optionsWindowShowsTheStoredOptions_data()
    {
        QTest::addColumn<int>("unit");
        QTest::addColumn<int>("format");
        QTest::addColumn<QVariantMap>("stored");
        QTest::addColumn<double>("shownSize");
        QTest::addColumn<double>("step");
        QTest::addColumn<double>("maximum");
        QTest::addColumn<QString>("unitLabel");
        QTest::addColumn<QString>("resolution");
        QTest::addColumn<QString>("page");
        QTest::newRow("inches show 9 pt as 0.125")
            << 1 << 1 << QVariantMap{{"BleedsSize", 9.0}, {"UseBleeds", true}, {"Resolution", 600}} << 0.125
            << 0.125 << 1.0 << "in"
            << "600"
            << "TIFF";
        QTest::newRow("millimetres") << 0 << 0 << QVariantMap{{"BleedsSize", 72.0}, {"Resolution", 300}}
                                     << 25.4 << 1.0 << 25.4 << "mm"
                                     << "300"
                                     << "PDF";
        // A stored resolution of 0 counts as none and is shown as 600, while the stored bleed
        // beside it is still used.
        QTest::newRow("resolution 0 shows 600")
            << 2 << 1 << QVariantMap{{"BleedsSize", 9.0}, {"Resolution", 0}} << 9.0 << 1.0 << 72.0 << "pt"
            << "600"
            << "TIFF";
    }
    void optionsWindowShowsTheStoredOptions()
    {
        QFETCH(int, unit);
        QFETCH(int, format);
        QFETCH(QVariantMap, stored);
        QFETCH(double, shownSize);
        QFETCH(double, step);
        QFETCH(double, maximum);
        QFETCH(QString, unitLabel);
        QFETCH(QString, resolution);
        QFETCH(QString, page);
        // Set before the panel is made, so that the controller finds the unit whenever it asks for
        // it.
        sw::Defaults::standard().setInteger(unit, QStringLiteral("FTMeasurementUnits"));
        auto document = documenttest::redLabel();
        Panel panel(document.get(), format);
        // Stored after the panel was made. The window must therefore read the options when it
        // opens, and not keep what was there when the panel was prepared.
        sw::Defaults::standard().setObject(stored, options::kOptionsKey);
        DialogScript script;
        script.drive(QStringLiteral("ExportOptions"), [&](QDialog* window) {
            auto* size = child<QDoubleSpinBox>(window, "optionsSize");
            [&] {
                QCOMPARE(size->value(), shownSize);
                QCOMPARE(size->singleStep(), step);
                QCOMPARE(size->maximum(), maximum);
                QCOMPARE(child<QLabel>(window, "measurementLabel")->text(), unitLabel);
                auto* tabs = child<QTabWidget>(window, "tabView");
                QCOMPARE(tabs->currentWidget()->objectName(), page);
                // The page's object name is part of its field's name: on the TIFF page the field
                // is optionsTIFFResolution. PDF and TIFF have separate fields, though
                // pdfOptionsAreTiffs() shows that they share what is stored.
                QCOMPARE(child<QLineEdit>(window, qPrintable("options" + page + "Resolution"))->text(),
                         resolution);
            }();
            return 0;
        });
        // Opens the options window and returns once the script is done with it, so the comparisons
        // have run by then.
        panel.controller->saveOptions();
        QVERIFY(script.finished());
    }

    // At each page's own height every control of the page is inside the window,
    // at least as tall as it needs, and clear of every other.
    void pagesFitTheirHeights_data()
    {
        QTest::addColumn<int>("format");
        QTest::addColumn<int>("height");
        QTest::addColumn<QString>("page");
        // Heights are in pixels and checked exactly; a control added to a page needs its row
        // changed with it.
        QTest::newRow("PDF") << 0 << 185 << "PDF";
        QTest::newRow("TIFF") << 1 << 225 << "TIFF";
        QTest::newRow("JPEG") << 2 << 284 << "JPEG";
    }
    void pagesFitTheirHeights()
    {
        QFETCH(int, format);
        QFETCH(int, height);
        QFETCH(QString, page);
        auto document = documenttest::redLabel();
        Panel panel(document.get(), format);
        DialogScript script;
        script.drive(QStringLiteral("ExportOptions"), [&](QDialog* window) {
            // Layouts place their widgets when the window is shown; before that the positions and
            // the height say nothing.
            window->show();
            [&] {
                QVERIFY(QTest::qWaitForWindowExposed(window));
                QCOMPARE(window->height(), height);
                auto* tabs = child<QTabWidget>(window, "tabView");
                QCOMPARE(tabs->currentWidget()->objectName(), page);
                QList<QWidget*> controls;
                // These stand outside the tabs and are seen with each format, so they are checked
                // against each page.
                for (const char* name :
                     {"optionsBleeds", "sizeLabel", "optionsSize", "measurementLabel", "optionsMarks"})
                    controls << child<QWidget>(window, name);
                controls << tabs->tabBar();
                // Takes all widgets below the page at any depth, so a new control is covered
                // without being named here.
                for (QWidget* control : tabs->currentWidget()->findChildren<QWidget*>())
                    controls << control;
                for (QAbstractButton* button : child<QDialogButtonBox>(window, "buttons")->buttons())
                    controls << button;
                QList<QRect> placed;
                for (QWidget* control : std::as_const(controls)) {
                    const QString name = control->objectName();
                    QVERIFY2(control->isVisibleTo(window), qPrintable(name));
                    // The controls have different parents, so their positions are mapped to the
                    // window before they can be compared.
                    const QRect rect(control->mapTo(window, QPoint()), control->size());
                    QVERIFY2(window->rect().contains(rect), qPrintable(name));
                    // A widget without a minimum of its own reports -1 as the hint and passes.
                    QVERIFY2(control->height() >= control->minimumSizeHint().height(), qPrintable(name));
                    // Each control is compared with those placed before it, which covers each pair
                    // once.
                    for (const QRect& other : std::as_const(placed))
                        QVERIFY2(!other.intersects(rect), qPrintable(name));
                    placed << rect;
                }
            }();
            window->hide();
            return 0;
        });
        panel.controller->saveOptions();
        QVERIFY(script.finished());
    }

    void bleedsOffDisablesCutMarks()
    {
        auto document = documenttest::redLabel();
        Panel panel(document.get(), 1);
        QDialog* window = panel.controller->optionsWindow();
        // The window is not run here, so reset() is what fills the controls with the current
        // options.
        panel.controller->reset();
        auto* bleeds = child<QCheckBox>(window, "optionsBleeds");
        QVERIFY(bleeds->isChecked()); // the TIFF default
        // click() toggles the box and sends the signals a user's click would, which is what
        // switches the other controls on and off.
        bleeds->click();
        QVERIFY(!child<QCheckBox>(window, "optionsMarks")->isEnabled());
        QVERIFY(!child<QDoubleSpinBox>(window, "optionsSize")->isEnabled());
        bleeds->click();
        // Switching bleeds on again has to bring the cut marks back; disabling them once must not
        // last.
        QVERIFY(child<QCheckBox>(window, "optionsMarks")->isEnabled());
    }

    // PDF and TIFF share one dictionary: what OK stores from the PDF page is read back as the TIFF
    // settings. JPEG has its own and keeps its 150 dpi.
    void pdfOptionsAreTiffs()
    {
        auto document = documenttest::redLabel();
        Panel panel(document.get(), 0);
        DialogScript script;
        script.drive(QStringLiteral("ExportOptions"), [&](QDialog* window) {
            child<QLineEdit>(window, "optionsPDFResolution")->setText(QStringLiteral("300"));
            child<QCheckBox>(window, "optionsMarks")->setChecked(true);
            clickOK(window);
            return 1;
        });
        panel.controller->saveOptions();
        const options::Settings tiff = options::settingsForType(options::kTIFFType);
        QCOMPARE(tiff.resolution, 300);
        QVERIFY(tiff.printCutMarks);
        // The bleed field was not touched, so the 9-point default is stored with the values that
        // were changed.
        QCOMPARE(tiff.bleedsSize, 9.0);
        // Once the PDF page has stored its options, the TIFF factor reads 0; with nothing stored
        // it is 7, as jpegStoresItsCompression() shows.
        QCOMPARE(tiff.compressionFactor, 0.0);
        QCOMPARE(options::settingsForType(options::kJPEGType).resolution, 150);
    }

    // Only the bleeds box changed: the stored bleed stays as it was, not as the field rounds it.
    void okStoresTheBleedAsShown_data()
    {
        QTest::addColumn<int>("unit");
        QTest::addColumn<double>("typed"); // in the unit; negative: the field untouched
        QTest::addColumn<double>("stored");
        // 9 pt are 3.175 mm, more decimals than the field has for millimetres. Converting a shown
        // 3.18 back would store 3.18 * 72 / 25.4, about 9.014 pt, and the bleed would drift with
        // each OK.
        QTest::newRow("millimetres, untouched") << 0 << -1.0 << 9.0;
        // A value that was typed is converted: 5 mm are about 14.173 pt.
        QTest::newRow("millimetres, typed") << 0 << 5.0 << 5 * 72 / 25.4;
        QTest::newRow("inches, untouched") << 1 << -1.0 << 9.0;
        QTest::newRow("points, typed") << 2 << 12.0 << 12.0;
    }
    void okStoresTheBleedAsShown()
    {
        QFETCH(int, unit);
        QFETCH(double, typed);
        QFETCH(double, stored);
        sw::Defaults::standard().setInteger(unit, QStringLiteral("FTMeasurementUnits"));
        auto document = documenttest::redLabel();
        Panel panel(document.get(), 0);
        DialogScript script;
        script.drive(QStringLiteral("ExportOptions"), [&](QDialog* window) {
            if (typed >= 0)
                child<QDoubleSpinBox>(window, "optionsSize")->setValue(typed);
            // Changes something other than the size, so that OK has a new value to store even in
            // the untouched rows.
            child<QCheckBox>(window, "optionsBleeds")->setChecked(false);
            clickOK(window);
            return 1;
        });
        panel.controller->saveOptions();
        const options::Settings pdf = options::settingsForType(options::kPDFType);
        QVERIFY(!pdf.useBleeds);
        // The margin absorbs floating-point error alone; the error from a rounded field, about
        // 0.014 pt, is far outside it.
        QVERIFY2(qAbs(pdf.bleedsSize - stored) < 1e-9, qPrintable(QString::number(pdf.bleedsSize, 'g', 12)));
    }

    // The slider runs at ten times the stored factor: it has to start at 70 for the default 7.0,
    // and 45 is stored as 4.5.
    void jpegStoresItsCompression()
    {
        auto document = documenttest::redLabel();
        Panel panel(document.get(), 2);
        DialogScript script;
        script.drive(QStringLiteral("ExportOptions"), [&](QDialog* window) {
            auto* slider = child<QSlider>(window, "optionsCompressionFactor");
            // A wrong start value ends the script without storing, so the factor stays at its
            // default and the comparison with 4.5 fails.
            if (slider->value() != 70)
                return 0;
            slider->setValue(45);
            clickOK(window);
            return 1;
        });
        panel.controller->saveOptions();
        QCOMPARE(options::settingsForType(options::kJPEGType).compressionFactor, 4.5);
        QCOMPARE(options::settingsForType(options::kTIFFType).compressionFactor,
                 7.0); // untouched: not stored
    }

    void refusedValuesKeepTheWindowOpen_data()
    {
        QTest::addColumn<QString>("resolution");
        QTest::addColumn<double>("bleed");
        QTest::addColumn<bool>("cutMarks");
        // The first three rows have a bleed that is fine and no cut marks, so the resolution alone
        // is the cause of the refusal.
        QTest::newRow("below 72 dpi") << "50" << 9.0 << false;
        QTest::newRow("above 2400 dpi") << "5000" << 9.0 << false;
        QTest::newRow("not a number") << "six hundred" << 9.0 << false;
        QTest::newRow("cut marks on a 3-pt bleed") << "600" << 3.0 << true;
        // Cut marks need more than 4.5 pt of bleed; with the default 9 pt they are accepted, as in
        // pdfOptionsAreTiffs().
        QTest::newRow("cut marks on a 4.5-pt bleed") << "600" << 4.5 << true;
    }
    void refusedValuesKeepTheWindowOpen()
    {
        QFETCH(QString, resolution);
        QFETCH(double, bleed);
        QFETCH(bool, cutMarks);
        auto document = documenttest::redLabel();
        Panel panel(document.get(), 1);
        // Taken after the panel is made, so that anything stored while preparing it belongs to the
        // state compared with.
        const QVariantMap before = sw::Defaults::standard().dictionaryForKey(options::kOptionsKey);
        DialogScript script;
        // The refusal shows an alert, which the script answers with its first button. That
        // script.finished() holds afterwards proves the alert did appear.
        script.answer(QStringLiteral("ExportOptionsRefused"), sw::DialogRunner::AlertFirstButtonReturn);
        QDialog* window = panel.controller->optionsWindow();
        panel.controller->reset();
        child<QLineEdit>(window, "optionsTIFFResolution")->setText(resolution);
        child<QDoubleSpinBox>(window, "optionsSize")->setValue(bleed);
        child<QCheckBox>(window, "optionsMarks")->setChecked(cutMarks);
        // exportOK() returns false for a refusal; it is called directly, so no window has to be
        // run.
        QVERIFY(!panel.controller->exportOK());
        QVERIFY(script.finished());
        QCOMPARE(sw::Defaults::standard().dictionaryForKey(options::kOptionsKey), before);
        // Without cut marks a narrow bleed is fine.
        if (cutMarks) {
            // Same window, same bleed, same resolution: with the cut marks off the bleed is stored
            // as typed, which pins the refusal to the marks.
            child<QCheckBox>(window, "optionsMarks")->setChecked(false);
            QVERIFY(panel.controller->exportOK());
            QCOMPARE(options::settingsForType(options::kTIFFType).bleedsSize, bleed);
        }
    }

    // The smallest bleed is 0.001 of the unit, raised to what the field shows, so that it never
    // reads as 0: a bleed of 0 typed with bleeds on is refused and nothing is stored.
    void noBleedOfZero_data()
    {
        QTest::addColumn<int>("unit");
        QTest::addColumn<double>("minimum");
        // For millimetres and points the field shows two decimals, so 0.001 would read as 0.00 and
        // is raised to 0.01. For inches it shows three, and 0.001 stays.
        QTest::newRow("millimetres") << 0 << 0.01;
        QTest::newRow("inches") << 1 << 0.001;
        QTest::newRow("points") << 2 << 0.01;
    }
    void noBleedOfZero()
    {
        QFETCH(int, unit);
        QFETCH(double, minimum);
        sw::Defaults::standard().setInteger(unit, QStringLiteral("FTMeasurementUnits"));
        auto document = documenttest::redLabel();
        Panel panel(document.get(), 1);
        const QVariantMap before = sw::Defaults::standard().dictionaryForKey(options::kOptionsKey);
        QDialog* window = panel.controller->optionsWindow();
        panel.controller->reset();
        auto* size = child<QDoubleSpinBox>(window, "optionsSize");
        QCOMPARE(size->minimum(), minimum);
        // Compares the texts and not the numbers, since a minimum that is above 0 could still be
        // shown as 0.
        QVERIFY(size->textFromValue(size->minimum()) != size->textFromValue(0));
        child<QCheckBox>(window, "optionsBleeds")->setChecked(true);
        size->findChild<QLineEdit*>()->selectAll();
        // Typed as keys because setValue() would clamp 0 to the minimum, as it does further down,
        // and the refusal would never be reached.
        QTest::keyClicks(size, QStringLiteral("0"));
        QVERIFY(!panel.controller->exportOK());
        QCOMPARE(sw::Defaults::standard().dictionaryForKey(options::kOptionsKey), before);
        // The smallest is taken.
        size->setValue(0);
        QVERIFY(panel.controller->exportOK());
        // The converter gives units per point, so dividing yields points: for inches 0.001 / (1 /
        // 72) = 0.072 pt.
        QCOMPARE(options::settingsForType(options::kTIFFType).bleedsSize,
                 minimum / convertDotToMeasurementUnits(unit));
    }

    void cancelStoresNothing()
    {
        auto document = documenttest::redLabel();
        Panel panel(document.get(), 1);
        const QVariantMap before = sw::Defaults::standard().dictionaryForKey(options::kOptionsKey);
        DialogScript script;
        script.drive(QStringLiteral("ExportOptions"), [&](QDialog* window) {
            child<QLineEdit>(window, "optionsTIFFResolution")->setText(QStringLiteral("300"));
            // Cancel is clicked after a valid change, so the unchanged dictionary can't be
            // explained by a refusal.
            child<QDialogButtonBox>(window, "buttons")->button(QDialogButtonBox::Cancel)->click();
            return 0;
        });
        panel.controller->saveOptions();
        QCOMPARE(sw::Defaults::standard().dictionaryForKey(options::kOptionsKey), before);
    }
};

SW_TEST(TestExportAccessory)
#include "tst_exportaccessory.moc"
