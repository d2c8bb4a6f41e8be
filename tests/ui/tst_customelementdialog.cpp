// The custom design-element dialog driven as a user would: row clicks, typed
// values, the shape and unit controls and the buttons, on a temporary settings
// store. Also runs under de_DE.UTF-8 (SW_TEST_ALSO_UNDER_GERMAN_LOCALE), where
// values are typed with a decimal comma.
#include "TestSupport.h"
#include "kernel/catalogues/CCDCustomElementList.h"
#include "kernel/catalogues/CCDDesignElementFormat.h"
#include "kernel/ui/CCDCustomElementController.h"
#include "kernel/ui/CCDCustomElementEditor.h"
#include "platform/Defaults.h"
#include "platform/NotificationCenter.h"

#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QLineEdit>
#include <QMessageBox>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTableView>
#include <QTimer>

namespace {

// Points per millimetre in single precision; 72 / 25.4 in double precision is 2.83464567 and
// differs from the eighth digit on. QCOMPARE on doubles accepts a difference of about one part in
// 10^12, so the lengths compared here need this very value.
constexpr double kMm = 2.8346457481384277;
// The settings key the list is stored under; init() removes it and store() writes it, so each test
// decides what the dialog loads.
const QString kListKey = QStringLiteral("CustomDesignElementList");

// Builds a rectangular element as it is stored, with lengths in points. The shape is marked by
// "Rectangular" holding the string "1". Extra keys come in through more; a key set here replaces
// one of the same name in it.
QVariantMap card(const QString& name, double w, double h, QVariantMap more = {})
{
    more.insert(QStringLiteral("Name"), name);
    more.insert(QStringLiteral("Rectangular"), QStringLiteral("1"));
    more.insert(QStringLiteral("Width"), w);
    more.insert(QStringLiteral("Height"), h);
    return more;
}

// A circular element has no "Rectangular" key at all. The inner diameter goes under two keys,
// which matches what the dialog stores on OK.
QVariantMap disc(const QString& name, double outer, double inner, QVariantMap more = {})
{
    more.insert(QStringLiteral("Name"), name);
    more.insert(QStringLiteral("CircOuterDiameter"), outer);
    more.insert(QStringLiteral("InnerDiameter"), inner);
    more.insert(QStringLiteral("CircHoleDiameter"), inner);
    return more;
}

// A number as the current locale writes it, the way a user types it.
QString typed(double value, int decimals)
{
    // Gives a fixed number of decimals: typed(117.6, 2) is "117.60", or "117,60" under a German
    // locale. The same string serves for typing into a field and for comparing with what a field
    // shows.
    return QLocale().toString(value, 'f', decimals);
}

} // namespace

// Works on the real shared dialog, list and settings store. A test usually stores a list with
// store(), runs the dialog with open(), acts through click(), type(), clickRow() and chooseUnit(),
// and then compares three things: the fields with shown(), the list in memory with element(), and
// the settings file with storedList() or settingsFile(). Edits reach the list in memory at once,
// the file on OK.
class TestCustomElementDialog : public QObject
{
    Q_OBJECT

    CCDCustomElementController* controller = nullptr;
    // Counts the list-changed notifications since init(): one is expected after a successful OK,
    // none after Cancel or a failed save.
    int posts = 0;

    QDialog* window() { return controller->window(); }
    // Finds a widget by object name and type at any depth in the dialog. It does not return null:
    // qFatal() ends the test program, since no later step makes sense without the widget.
    template <class T> T* outlet(const char* name)
    {
        T* widget = window()->findChild<T*>(QLatin1String(name));
        if (!widget)
            qFatal("the dialog has no %s", name);
        return widget;
    }
    QTableView* table() { return outlet<QTableView>("_tableView"); }
    QDoubleSpinBox* fieldNamed(const char* name) { return outlet<QDoubleSpinBox>(name); }

    // The stored list as the settings file holds it.
    static QVariantList storedList()
    {
        // Opens a separate Defaults on the file, so the result is what was written to disk and not
        // what the shared store still holds in memory.
        sw::Defaults fromFile(sw::Defaults::standardPath());
        return fromFile.arrayForKey(kListKey);
    }
    static QByteArray settingsFile()
    {
        QFile file(sw::Defaults::standardPath());
        // Returns an empty array when the file cannot be opened. A test that compares two readings
        // should first check that one is not empty, as cancelDiscardsEdits() does.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // The order matters: the list is put in the settings and written out, and then the shared list
    // is dropped, so that the next getShared() starts from these elements. Call it before open().
    static void store(const QVariantList& elements)
    {
        sw::Defaults::standard().setObject(elements, kListKey);
        QVERIFY(sw::Defaults::standard().synchronize());
        CCDCustomElementList::resetShared();
    }
    static CCDCustomElement element(int index)
    {
        // Returns a copy, which later edits do not change, so each check has to call it again. An
        // index outside the list gives a default element, and a comparison then fails instead of
        // crashing.
        const CCDCustomElement* found = CCDCustomElementList::getShared().elementAtIndex(index);
        return found ? *found : CCDCustomElement();
    }

    // Shows the dialog without exec(), so the test keeps control while it is open. The name picks
    // the element to select.
    void open(const QString& name = {})
    {
        controller->prepareToRun(name);
        window()->show();
        // Mouse clicks are aimed by widget geometry, so they wait until the window is really on
        // the screen.
        QVERIFY(QTest::qWaitForWindowExposed(window()));
    }
    void clickRow(int row, Qt::KeyboardModifiers modifiers = {})
    {
        // Column 1 holds the name, column 0 the icon. visualRect() is in the viewport's
        // coordinates, which is why the click goes to the viewport and not to the table.
        const QRect cell = table()->visualRect(controller->index(row, 1));
        QTest::mouseClick(table()->viewport(), Qt::LeftButton, modifiers, cell.center());
    }
    // Looks for the common base class, so it serves push buttons and radio buttons alike.
    void click(const char* button) { QTest::mouseClick(outlet<QAbstractButton>(button), Qt::LeftButton); }
    // Replaces the field's text as a user would: focus, select all, type, Return. Return commits
    // the value; valueLeftForAnotherRow() leaves it out on purpose and so types by hand.
    void type(const char* name, const QString& text)
    {
        QDoubleSpinBox* box = fieldNamed(name);
        box->setFocus();
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(box, text);
        QTest::keyClick(box, Qt::Key_Return);
    }
    void chooseUnit(int item)
    {
        auto* units = outlet<QComboBox>("_units");
        // One key press moves the box by one item, which is enough between its items 0
        // (millimetres) and 1 (inches). When the item is already current, no key is sent.
        if (units->currentIndex() != item)
            QTest::keyClick(units, units->currentIndex() < item ? Qt::Key_Down : Qt::Key_Up);
    }
    // The text is rounded to the field's decimals, so equal text does not prove an equal length;
    // tests that care about the length compare element() as well.
    QString shown(const char* name) { return fieldNamed(name)->text(); }
    // The messages the dialog put up, closed once read.
    QStringList takeMessages()
    {
        QStringList texts;
        // A closed box can still be a child of the dialog for a while. Skipping the hidden ones
        // keeps a message from being reported twice.
        for (QMessageBox* box : window()->findChildren<QMessageBox*>()) {
            if (!box->isVisible())
                continue;
            texts.append(box->text());
            box->close();
        }
        return texts;
    }

private slots:
    // Resets the shared objects in order of dependence: the old dialog goes first, then the stored
    // list is removed and written out, then the list and the catalogue are dropped so that they
    // start from the emptied settings. The new dialog is made last.
    void init()
    {
        CCDCustomElementController::resetShared();
        sw::Defaults::standard().removeObjectForKey(kListKey);
        QVERIFY(sw::Defaults::standard().synchronize());
        CCDCustomElementList::resetShared();
        CCDDesignElementFormat::resetCatalogue();
        // Has to come before addObserver(), which would otherwise be lost with the old centre.
        sw::NotificationCenter::resetDefaultCenter();
        posts = 0;
        // The name must match the posted one letter for letter, including its spelling; with any
        // other string posts would stay at zero.
        sw::NotificationCenter::defaultCenter().addObserver(this,
                                                            QStringLiteral("Custom Desing List Changed"),
                                                            nullptr, [this](const sw::Notification& note) {
                                                                // The notification is expected to carry no object;
                                                                // an observer that filters by one would miss it.
                                                                QVERIFY(!note.object);
                                                                ++posts;
                                                            });
        controller = &CCDCustomElementController::sharedCustomElementController();
    }
    // Drops the dialog after each test, also a failed one, and clears the pointer so that nothing
    // reaches the old dialog through it.
    void cleanup()
    {
        CCDCustomElementController::resetShared();
        controller = nullptr;
    }

    // An empty list starts with one circular element in millimetres; OK keeps
    // the values it shows.
    void emptyListStartsWithAnUntitledElement()
    {
        // An empty name asks for no particular element. Preparing alone is enough for these
        // checks; the dialog need not be visible.
        controller->prepareToRun(QString());
        QCOMPARE(CCDCustomElementList::getShared().count(), 1);
        QCOMPARE(controller->data(controller->index(0, 1), Qt::DisplayRole).toString(),
                 QStringLiteral("Untitled Element"));
        QCOMPARE(controller->selectedDesignIndex(), 0);
        QVERIFY(outlet<QRadioButton>("_designTypeCircular")->isChecked());
        // Page 1 of the stack holds the fields for circular elements, page 0 those for rectangular
        // ones.
        QCOMPARE(outlet<QStackedWidget>("_tabView")->currentIndex(), 1);
        QCOMPARE(outlet<QComboBox>("_units")->currentIndex(), 0);
        QCOMPARE(shown("_fieldOuterDiameterCirc"), typed(117.6, 2));
        QCOMPARE(shown("_fieldInnerDiameter"), typed(41, 2));
        QVERIFY(outlet<QPushButton>("_btnRemove")->isEnabled());

        // Run modally, as callers do; OK ends the run with 2.
        QTimer::singleShot(0, this, [this] { click("_btnOk"); });
        // OK ends with 2 and Cancel with 0, so callers must not compare with QDialog::Accepted,
        // which is 1.
        QCOMPARE(window()->exec(), 2);
        QCOMPARE(posts, 1);
        const QVariantList stored = storedList();
        QCOMPARE(stored.size(), 1);
        const QVariantMap untitled = stored.first().toMap();
        QCOMPARE(untitled.value("Name").toString(), QStringLiteral("Untitled Element"));
        // The missing key is what makes the stored element circular.
        QVERIFY(!untitled.contains("Rectangular"));
        // Stored in points whatever the unit shown: 117.6 mm becomes about 333.35.
        QCOMPARE(untitled.value("CircOuterDiameter").toDouble(), 117.6 * kMm);
        QCOMPARE(untitled.value("InnerDiameter").toDouble(), 41 * kMm);
        QCOMPARE(untitled.value("CircHoleDiameter").toDouble(), 41 * kMm);
        QCOMPARE(untitled.value("Units").toInt(), 0);
        // After OK the element can be found by name in the catalogue of formats, with the same
        // width in points.
        const auto format =
            CCDDesignElementFormat::designElementFormat(36, QStringLiteral("Untitled Element"));
        QVERIFY(format);
        QCOMPARE(format->getWidth(), 117.6 * kMm);

        open();
        // The plain name is taken by now, so the added elements get the numbers 1 and 2. Each new
        // element becomes the selected one.
        click("_btnAdd");
        click("_btnAdd");
        QCOMPARE(element(1).name(), QStringLiteral("Untitled Element 1"));
        QCOMPARE(element(2).name(), QStringLiteral("Untitled Element 2"));
        QCOMPARE(element(2).outerDiameter(), 117.6 * kMm);
        QCOMPARE(controller->selectedDesignIndex(), 2);
    }

    // What the fields show of a stored element, by its unit.
    void valuesShown_data()
    {
        // Covers the way from a stored length to the text in the field: conversion, rounding,
        // defaults for zero and the limit on the hole. The names in "fields" and the strings in
        // "texts" are paired by position.
        QTest::addColumn<QVariantMap>("stored");
        QTest::addColumn<int>("unitItem");
        QTest::addColumn<QStringList>("fields");
        QTest::addColumn<QStringList>("texts");
        const QStringList cardFields{"_fieldWidth", "_fieldHeight", "_fieldCornerRadius",
                                     "_fieldHoleDiameterRect"};
        // 121 mm / 25.4 is 4.7638 inches, shown with three decimals as 4.764.
        QTest::newRow("121 mm shown in inches")
            << card("C", 121 * kMm, 121 * kMm, {{"Units", 1}}) << 1 << cardFields
            << QStringList{typed(4.764, 3), typed(4.764, 3), typed(0, 3), typed(0, 3)};
        // No "Units" key means item 0, millimetres. 100 points / 2.83465 is 35.278, shown as
        // 35.28; the radius of 10 points gives 3.53 and the hole of 20 points 7.06.
        QTest::newRow("100 points in millimetres")
            << card("C", 100, 100, {{"CornerRadius", 10.0}, {"RectHoleDiameter", 20.0}}) << 0 << cardFields
            << QStringList{typed(35.28, 2), typed(35.28, 2), typed(3.53, 2), typed(7.06, 2)};
        // Just the display falls back to item 0; that the stored 5 stays is checked by the
        // dictionary comparison in the test.
        QTest::newRow("unit 5 shows as millimetres")
            << card("C", 100, 100, {{"Units", 5}}) << 0 << cardFields
            << QStringList{typed(35.28, 2), typed(35.28, 2), typed(0, 2), typed(0, 2)};
        // The inch default is 4.76 itself, not the millimetre default converted, which would show
        // as 4.764.
        QTest::newRow("zero sizes show the inch defaults")
            << card("C", 0, 0, {{"Units", 1}}) << 1 << cardFields
            << QStringList{typed(4.76, 3), typed(4.76, 3), typed(0, 3), typed(0, 3)};
        // The smaller side is 60 mm, so the field shows 30 although 50 is stored.
        QTest::newRow("hole above half the smaller side shows the half")
            << card("C", 100 * kMm, 60 * kMm, {{"RectHoleDiameter", 50 * kMm}}) << 0 << cardFields
            << QStringList{typed(100, 2), typed(60, 2), typed(0, 2), typed(30, 2)};
        QTest::newRow("disc with zero sizes in millimetres")
            << disc("D", 0, 0) << 0 << QStringList{"_fieldOuterDiameterCirc", "_fieldInnerDiameter"}
            << QStringList{typed(117.6, 2), typed(41, 2)};
        // 72 points make an inch: 324 points show as 4.5 and 72 points as 1.
        QTest::newRow("disc in inches") << disc("D", 72 * 4.5, 72, {{"Units", 1}}) << 1
                                        << QStringList{"_fieldOuterDiameterCirc", "_fieldInnerDiameter"}
                                        << QStringList{typed(4.5, 3), typed(1, 3)};
    }
    void valuesShown()
    {
        QFETCH(QVariantMap, stored);
        QFETCH(int, unitItem);
        QFETCH(QStringList, fields);
        QFETCH(QStringList, texts);
        // The element is stored first and then opened by its name, so it is the selected one when
        // the fields are read.
        store({stored});
        open(stored.value("Name").toString());
        QCOMPARE(controller->selectedDesignIndex(), 0);
        QCOMPARE(outlet<QComboBox>("_units")->currentIndex(), unitItem);
        for (int i = 0; i < fields.size(); ++i)
            QCOMPARE(shown(fields[i].toLatin1()), texts[i]);
        // Showing wrote nothing.
        QCOMPARE(element(0).dictionary(), stored);
    }

    // Selecting, deselecting and switching units rewrite nothing: every stored
    // length comes back bit for bit.
    void showingLeavesElementsUnchanged()
    {
        // Three elements that would suffer if the fields were written back: lengths that do not
        // fall on two decimals of a millimetre, a unit the box has no item for, and lengths stored
        // for inches.
        const QVariantMap points =
            card("Points", 100, 100,
                 {{"CornerRadius", 10.0}, {"RectHoleDiameter", 20.0}, {"InnerDiameter", 20.0}, {"Units", 0}});
        const QVariantMap oddUnit = disc("Odd unit", 333.3, 44.4, {{"Units", 5}});
        const QVariantMap inches = card("Inches", 121 * kMm, 80.5 * kMm, {{"Units", 1}});
        store({points, oddUnit, inches});
        open(QStringLiteral("Points"));
        chooseUnit(1);
        // 100 points / 72 is 1.3889 inches. The unit is switched back right after, so the element
        // ends as it began.
        QCOMPARE(shown("_fieldWidth"), typed(1.389, 3));
        chooseUnit(0);
        clickRow(1);
        QCOMPARE(controller->selectedDesignIndex(), 1);
        // Ctrl and a click on the selected row deselects it, and the index becomes -1.
        clickRow(1, Qt::ControlModifier);
        QCOMPARE(controller->selectedDesignIndex(), -1);
        clickRow(2);
        // To millimetres and back to inches: the unit changes twice, the lengths must not change
        // at all.
        chooseUnit(0);
        chooseUnit(1);
        clickRow(0);
        clickRow(1);
        // The box shows millimetres for this element, yet the stored unit is still 5 after it was
        // selected twice.
        QCOMPARE(element(1).dictionary(), oddUnit);
        // Now the user really chooses a unit, which may replace the 5 by 1 and nothing else.
        chooseUnit(1);
        click("_btnOk");
        QCOMPARE(window()->result(), 2);

        QVariantMap oddUnitInInches = oddUnit;
        oddUnitInInches.insert("Units", 1);
        const QVariantList expected{points, oddUnitInInches, inches};
        const QVariantList actual = storedList();
        QCOMPARE(actual.size(), expected.size());
        for (int i = 0; i < expected.size(); ++i)
            for (const QString& key : expected[i].toMap().keys() + actual[i].toMap().keys())
                QVERIFY2(actual[i].toMap().value(key) == expected[i].toMap().value(key),
                         qPrintable(QStringLiteral("element %1, \"%2\": %3, stored %4")
                                        .arg(i)
                                        .arg(key)
                                        .arg(expected[i].toMap().value(key).toString(),
                                             actual[i].toMap().value(key).toString())));
    }

    void cancelDiscardsEdits()
    {
        store({card("Card", 200, 100)});
        // The raw bytes are kept, so that Cancel is shown not to have rewritten the file in any
        // way.
        const QByteArray before = settingsFile();
        QVERIFY(!before.isEmpty());
        open(QStringLiteral("Card"));
        type("_fieldWidth", typed(50, 2));
        // The edit is in the shared list at once, before OK. Cancel therefore has to bring the old
        // list back and cannot simply skip saving.
        QCOMPARE(element(0).width(), 50 * kMm);
        // Adds an element, changes its shape and removes it again, so Cancel has to cope with
        // changes to the list as well as to an element.
        click("_btnAdd");
        click("_designTypeRectangular");
        click("_btnRemove");
        click("_btnCancel");
        QCOMPARE(window()->result(), 0);
        QVERIFY(!window()->isVisible());
        QCOMPARE(settingsFile(), before);
        QCOMPARE(posts, 0);
        QCOMPARE(CCDCustomElementList::getShared().count(), 1);
        QCOMPARE(element(0).dictionary(), card("Card", 200, 100));

        // Escape cancels too.
        open(QStringLiteral("Card"));
        click("_btnAdd");
        QTest::keyClick(window(), Qt::Key_Escape);
        QCOMPARE(window()->result(), 0);
        QCOMPARE(CCDCustomElementList::getShared().count(), 1);
        QCOMPARE(settingsFile(), before);
    }

    // The hole follows a narrower card down to half its smaller side.
    void narrowingClampsTheHole()
    {
        // Both hole keys are stored with the same value, so the test can see that the limit is
        // applied to both.
        store({card("Card", 121 * kMm, 121 * kMm,
                    {{"RectHoleDiameter", 50 * kMm}, {"InnerDiameter", 50 * kMm}})});
        open(QStringLiteral("Card"));
        QCOMPARE(shown("_fieldHoleDiameterRect"), typed(50, 2));
        type("_fieldWidth", typed(80, 2));
        // Half of the smaller side: 80 x 121 mm allows a hole of 40 mm, so the 50 is reduced.
        QCOMPARE(shown("_fieldHoleDiameterRect"), typed(40, 2));
        QCOMPARE(element(0).width(), 80 * kMm);
        QCOMPARE(element(0).holeDiameter(), 40 * kMm);
        QCOMPARE(element(0).innerDiameter(), 40 * kMm);
        // The height was not edited and keeps its length.
        QCOMPARE(element(0).height(), 121 * kMm);
    }

    // Typed with the locale's decimal separator ("80,5" under de_DE).
    void typedDecimalValue()
    {
        store({card("Card", 100, 100)});
        open(QStringLiteral("Card"));
        // Built from the locale's own decimal point rather than typed(), so exactly "80.5" or
        // "80,5" is entered, without a trailing zero.
        type("_fieldHeight", QStringLiteral("80") + QLocale().decimalPoint() + QStringLiteral("5"));
        QCOMPARE(element(0).height(), 80.5 * kMm);
        // The width must not be written back from its rounded text: 35.28 mm would come out as
        // about 100.006 points.
        QCOMPARE(element(0).width(), 100.0);
        // Below the unit's minimum: the field keeps its value.
        type("_fieldHeight", typed(5, 2));
        // 5 mm is refused rather than raised to the minimum, so the element keeps the height typed
        // before.
        QCOMPARE(element(0).height(), 80.5 * kMm);
        QCOMPARE(shown("_fieldHeight"), typed(80.5, 2));
        // Steps stop at the limit.
        auto* hole = fieldNamed("_fieldHoleDiameterRect");
        type("_fieldHoleDiameterRect", typed(17.5, 2));
        QTest::keyClick(hole, Qt::Key_Up);
        // The width of 100 points is the smaller side; half of it is 17.639 mm, 17.64 at two
        // decimals. The step up from 17.5 stops there.
        QCOMPARE(element(0).holeDiameter(), 17.64 * kMm);
    }

    // A value typed and left by clicking another row belongs to the element it
    // was typed for.
    void valueLeftForAnotherRow()
    {
        store({card("A", 100, 100), card("B", 100, 100)});
        open(QStringLiteral("A"));
        // Typed without Return, so the value is still uncommitted when the next row is clicked.
        QDoubleSpinBox* width = fieldNamed("_fieldWidth");
        width->setFocus();
        QTest::keyClick(width, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(width, typed(60, 2));
        // The click both ends the editing and changes the selection. The value has to be stored
        // before the selection moves, or it would land in the second element.
        clickRow(1);
        QCOMPARE(controller->selectedDesignIndex(), 1);
        QCOMPARE(element(0).width(), 60 * kMm);
        QCOMPARE(element(1).width(), 100.0);
        // The field shows the second element's own 100 points again, not the 60 typed for the
        // first.
        QCOMPARE(shown("_fieldWidth"), typed(35.28, 2));
    }

    void inchesAreStoredInInches()
    {
        store({card("Card", 100, 100, {{"Units", 1}})});
        open(QStringLiteral("Card"));
        type("_fieldWidth", typed(2.5, 3));
        // 2.5 inches are 180 points, taken from the typed number directly with no detour through
        // millimetres.
        QCOMPARE(element(0).width(), 2.5 * 72);
        QCOMPARE(element(0).units(), 1);
    }

    void removing()
    {
        store({card("A", 100, 100), card("B", 100, 100), card("C", 200, 100)});
        open(QStringLiteral("C"));
        click("_btnRemove");
        QCOMPARE(CCDCustomElementList::getShared().count(), 2);
        // The last row was removed, so the selection moves up to the new last one.
        QCOMPARE(controller->selectedDesignIndex(), 1);
        QCOMPARE(element(1).name(), QStringLiteral("B"));
        clickRow(0);
        click("_btnRemove");
        // Removing a row that is not the last keeps the index: B moves up to row 0 and is selected
        // there.
        QCOMPARE(controller->selectedDesignIndex(), 0);
        QCOMPARE(element(0).name(), QStringLiteral("B"));
        click("_btnRemove");
        // Removing the last element leaves the list empty while the dialog is open; the untitled
        // element appears when the dialog is prepared with an empty list.
        QCOMPARE(CCDCustomElementList::getShared().count(), 0);
        // With no element to edit, neither the remove button nor any of the value controls may
        // accept input.
        for (const char* name : {"_btnRemove", "_units", "_designTypeRectangular", "_designTypeCircular",
                                 "_fieldWidth", "_fieldHeight", "_fieldCornerRadius",
                                 "_fieldHoleDiameterRect", "_fieldOuterDiameterCirc", "_fieldInnerDiameter"})
            QVERIFY2(!outlet<QWidget>(name)->isEnabled(), name);
        QVERIFY(outlet<CCDCustomElementEditor>("_preview")->isEmpty());
    }

    void changingTheShape()
    {
        const QVariantMap stored = disc("Disc", 300, 50);
        store({stored});
        open(QStringLiteral("Disc"));
        click("_designTypeRectangular");
        QCOMPARE(outlet<QStackedWidget>("_tabView")->currentIndex(), 0);
        // The disc has no width or height stored, so the default of 121 mm is shown, and the
        // checks below require it in the element too.
        QCOMPARE(shown("_fieldWidth"), typed(121, 2));
        QVERIFY(element(0).isRectangular());
        QCOMPARE(element(0).width(), 121 * kMm);
        QCOMPARE(element(0).height(), 121 * kMm);
        click("_designTypeCircular");
        QVERIFY(!element(0).isRectangular());
        // The outer diameter has its own key and survives the change to a card and back.
        QCOMPARE(element(0).outerDiameter(), 300.0);
        // The card stored its hole (0) as the inner diameter both shapes share,
        // so the disc shows and keeps the default.
        QCOMPARE(shown("_fieldInnerDiameter"), typed(41, 2));
        QCOMPARE(element(0).innerDiameter(), 41 * kMm);
        QCOMPARE(outlet<QStackedWidget>("_tabView")->currentIndex(), 1);

        // With nothing selected the controls return to a circular element in
        // millimetres and the list is left alone.
        clickRow(0, Qt::ControlModifier);
        // The controls still take input with nothing selected, but there is no element to change,
        // so they have to spring back.
        chooseUnit(1);
        click("_designTypeRectangular");
        QVERIFY(outlet<QRadioButton>("_designTypeCircular")->isChecked());
        QCOMPARE(outlet<QComboBox>("_units")->currentIndex(), 0);
        QVERIFY(!element(0).isRectangular());
        QCOMPARE(element(0).units(), 0);
    }

    // An edit redraws the icon of the element it changed, beside the others.
    void iconFollowsAnEdit()
    {
        store({disc("Disc", 300, 50), disc("Other", 300, 50)});
        open(QStringLiteral("Other"));
        const QModelIndex icon = controller->index(1, 0);
        // Compared as images, since QPixmap has no comparison of its contents.
        const QImage before = controller->data(icon, Qt::DecorationRole).value<QPixmap>().toImage();
        // Attached before the click, as the signal is sent while the click is handled.
        QSignalSpy changes(controller, &QAbstractItemModel::dataChanged);
        click("_designTypeRectangular");
        bool redrawn = false;
        for (const QList<QVariant>& change : changes) {
            const QModelIndex from = change[0].toModelIndex(), to = change[1].toModelIndex();
            // Accepts one signal for a range of rows as well: it must span row 1, start at column
            // 0 and name the decoration role. A view repaints the icon on such a signal; changed
            // data alone would not be seen.
            redrawn |= from.row() <= 1 && 1 <= to.row() && from.column() == 0 &&
                       change[2].value<QList<int>>().contains(Qt::DecorationRole);
        }
        QVERIFY(redrawn);
        QVERIFY(controller->data(icon, Qt::DecorationRole).value<QPixmap>().toImage() != before);
    }

    // A name that is empty, a built-in type key or another element's is refused:
    // the old name stays and the user is told.
    void renaming_data()
    {
        // "kept" is the name expected afterwards, and an empty "message" means that no box may
        // appear.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("kept");
        QTest::addColumn<QString>("message");
        QTest::newRow("new name") << "Sleeve"
                                  << "Sleeve" << QString();
        // Committing the element's own name must not count as a clash with itself.
        QTest::newRow("unchanged") << "Card"
                                   << "Card" << QString();
        QTest::newRow("empty") << ""
                               << "Card"
                               << "needs a name";
        // Refused although no element in the list has this name: it is the key of a built-in type.
        QTest::newRow("type key") << "CDDisc"
                                  << "Card"
                                  << "built-in design element";
        QTest::newRow("another element's") << "Disc"
                                           << "Card"
                                           << "already called \"Disc\"";
    }
    void renaming()
    {
        QFETCH(QString, name);
        QFETCH(QString, kept);
        QFETCH(QString, message);
        store({card("Card", 100, 100), disc("Disc", 300, 50)});
        open(QStringLiteral("Card"));
        table()->edit(controller->index(0, 1));
        // Searched in the table's viewport, where the cell editor lives, because the dialog's spin
        // boxes have line edits of their own.
        auto* editor = table()->viewport()->findChild<QLineEdit*>();
        QVERIFY(editor);
        editor->selectAll();
        // Clears the field explicitly; the row with the empty name types no characters, so the old
        // text would otherwise remain.
        QTest::keyClick(editor, Qt::Key_Backspace);
        QTest::keyClicks(editor, name);
        QTest::keyClick(editor, Qt::Key_Return);
        QTRY_VERIFY(!table()->viewport()->findChild<QLineEdit*>()); // committed once events run
        // The list and, below, the model are both checked, so a refused name cannot linger in the
        // table.
        QCOMPARE(element(0).name(), kept);
        QCOMPARE(controller->data(controller->index(0, 1), Qt::DisplayRole).toString(), kept);
        const QStringList messages = takeMessages();
        if (message.isEmpty()) {
            QVERIFY(messages.isEmpty());
        } else {
            // Exactly one box; the text is compared in part, so its wording around the key phrase
            // may change.
            QCOMPARE(messages.size(), 1);
            QVERIFY2(messages.first().contains(message), qPrintable(messages.first()));
        }
    }

    // Lists stored with duplicate names load and show as they are; the last
    // element of the name asked for is selected.
    void storedDuplicatesShowUnchanged()
    {
        // Duplicates are refused while renaming but may already be in the settings, so loading and
        // saving must keep them.
        const QVariantList stored{card("Card", 100, 100), card("Card", 200, 100), disc("Disc", 300, 50)};
        store(stored);
        open(QStringLiteral("Card"));
        // Rows 0 and 1 are both called "Card"; the later one is chosen.
        QCOMPARE(controller->selectedDesignIndex(), 1);
        QCOMPARE(controller->rowCount(), 3);
        click("_btnOk");
        QCOMPARE(storedList(), stored);
    }

    // OK that cannot store says so and keeps the dialog open with the edits.
    void okWhenTheListCannotBeStored()
    {
        store({card("Card", 100, 100)});
        open(QStringLiteral("Card"));
        type("_fieldWidth", typed(50, 2));
        // A folder where the settings file belongs: the file cannot be replaced.
        QVERIFY(QFile::remove(sw::Defaults::standardPath()));
        // The folder gets a subfolder so that it is not empty and cannot be removed or replaced as
        // easily as an empty one.
        QVERIFY(QDir().mkpath(sw::Defaults::standardPath() + QStringLiteral("/blocked")));
        // Clears the folder away even when a check below fails; otherwise init() of the next test
        // could not write its settings.
        const auto unblock = qScopeGuard([] { QDir(sw::Defaults::standardPath()).removeRecursively(); });
        // Must be announced before the click. QtTest also fails the test if the warning does not
        // come, so this checks that it is written.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("cannot write the settings file"));
        click("_btnOk");
        QVERIFY(window()->isVisible());
        // A result of 0 and no notification: nobody is told of a list that was not stored.
        QCOMPARE(window()->result(), 0);
        QCOMPARE(posts, 0);
        const QStringList messages = takeMessages();
        QCOMPARE(messages.size(), 1);
        QVERIFY2(messages.first().contains("could not be saved"), qPrintable(messages.first()));
        QCOMPARE(element(0).width(), 50 * kMm);
        QCOMPARE(shown("_fieldWidth"), typed(50, 2));
        // Cancel then still returns to the list last saved.
        click("_btnCancel");
        // Back to the stored 100 points, though the settings file cannot be read at this moment.
        QCOMPARE(element(0).width(), 100.0);
    }

    // A card cut to a disc has no corners to round.
    void cornerRadiusOffForACardCutToADisc()
    {
        // "RectOuterDiameter" is what makes the first card a cut one; the second has the same
        // sides without it, so the field's state can be traced to that key.
        store({card("Cut", 200, 100, {{"RectOuterDiameter", 150.0}}), card("Plain", 200, 100)});
        open(QStringLiteral("Cut"));
        QVERIFY(!fieldNamed("_fieldCornerRadius")->isEnabled());
        // Changing the row has to enable the field again, not just disable it once.
        clickRow(1);
        QVERIFY(fieldNamed("_fieldCornerRadius")->isEnabled());
    }
};

SW_TEST(TestCustomElementDialog)
#include "tst_customelementdialog.moc"
