// The canvas's menu rules, asked through the action router as the menus ask
// them: one row per rule at its boundaries, first matching rule deciding.
#include "CanvasFixture.h"
#include "TestSupport.h"

#include "foundation/CDDString.h"
#include "kernel/components/CFTAText.h"
#include "kernel/components/CFTExtPicture.h"
#include "kernel/components/CFTPicture.h"
#include "kernel/document/CFTCDDocumentController.h"
#include "platform/NotificationCenter.h"
#include "platform/Strings.h"
#include "platform/UndoManager.h"
#include "platform/text/TextTab.h"
#include "platform/ui/ActionRouter.h"
#include "text/CCDFontManager.h"
#include "views/CCRulerMarker.h"

#include <QAction>

namespace {

// Stands for the commands other parts of the canvas bring: the router then
// finds the canvas answering their selectors and asks its rules.
class CommandsCanvas : public CCDDocView
{
    Q_OBJECT
public:
    // The bodies stay empty because the rules only need the canvas to answer these selectors.
    // Q_INVOKABLE puts each name in the meta-object, which is what lets a method be found by its
    // name at run time.
    Q_INVOKABLE void copy(QObject*) {}
    Q_INVOKABLE void sendToBackground(QObject*) {}
    Q_INVOKABLE void showRuler(QObject*) {}
    Q_INVOKABLE void changeRulerFromMenu(QObject*) {}
    Q_INVOKABLE void showMargins(QObject*) {}
    Q_INVOKABLE void setDrawObjectBorders(QObject*) {}
    Q_INVOKABLE void deleteDesignElement(QObject*) {}
    Q_INVOKABLE void calibratePrinter(QObject*) {}
    Q_INVOKABLE void insertText(QObject*) {}
    // Keeps each sender instead of pasting, so pasteAsPlainTextPastes() can check both how often
    // paste was called and on whose behalf.
    Q_INVOKABLE void paste(QObject* sender) { pastedBy.append(sender); }
    QList<QObject*> pastedBy;
};

// A state no rule is expected to set; the rows otherwise expect 0 or 1. It is put on the item
// before validation, so a row that expects it back proves the rule left the tick alone, which an
// expected 0 could not tell from a cleared tick.
constexpr int kUntouched = -9;

} // namespace

// The rule table runs each row against a fresh canvas and a fresh menu item, so no row depends on
// the one before. The remaining tests send an action instead of validating one, and check what the
// canvas does with it.
class TestDocViewValidation : public QObject
{
    Q_OBJECT
private slots:
    // Each row streams eight values in the order the columns are added below; rules() fetches them
    // by column name. The number that opens a row name is the rule it belongs to, so a failing row
    // points to its rule.
    void rules_data()
    {
        QTest::addColumn<QString>("selector");
        QTest::addColumn<int>("tag");
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("type");
        // Before asking: "zoom=123.7", "fit=1", "select=shape,text,picture,filled",
        // "current", "background", "marginsOff", "bordersOff", "twoElements",
        // "paper=<id>", "marker=<tab type>", "replaceable".
        QTest::addColumn<QStringList>("setup");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<int>("state");
        QTest::addColumn<QString>("newTitle");
        // A null string in the newTitle column means that the title must come through validation
        // unchanged; rules() then compares with the row's own title.
        const QString same;
        auto row = [](const char* name) -> QTestData& { return QTest::newRow(name); };
        // Held as an int because Qt Test checks the type of each streamed value against its
        // column, and the type column is int. The rows with other document types cast to int for
        // the same reason.
        const int disc = kDocumentDVDCover;
        // 1: the zoom menu
        row("1 100% at 100 %") << "setZoom:" << 0 << "100%" << disc << QStringList() << true << 1 << same;
        row("1 99% at 100 %") << "setZoom:" << 0 << "99%" << disc << QStringList() << true << 0 << same;
        // The shown percentage is cut, not rounded: 123.7 counts as 123 and ticks this item, where
        // rounding would give 124 and leave it unticked.
        row("1 123% at 123.7 %, truncated")
            << "setZoom:" << 0 << "123%" << disc << QStringList{"zoom=123.7"} << true << 1 << same;
        // The zoom value alone would match the title, but a fit is on, so the percentage item must
        // stay unticked.
        row("1 100% while fitting") << "setZoom:" << 0 << "100%" << disc << QStringList{"fit=1", "zoom=100"}
                                    << true << 0 << same;
        // For tags 1 to 3 the tag is compared with the fit in force and the title plays no part:
        // fit 1 ticks tag 1 here, and leaves tag 2 unticked in the next row.
        row("1 width item, width fit")
            << "setZoom:" << 1 << "Width" << disc << QStringList{"fit=1"} << true << 1 << same;
        row("1 height item, width fit")
            << "setZoom:" << 2 << "Height" << disc << QStringList{"fit=1"} << true << 0 << same;
        row("1 whole item, whole fit")
            << "setZoom:" << 3 << "Whole" << disc << QStringList{"fit=3"} << true << 1 << same;
        // A tag that is neither a percentage item nor the current fit still gets its state
        // written: 0 is expected here, not kUntouched.
        row("1 other tag") << "setZoom:" << 7 << "Other" << disc << QStringList{"fit=3"} << true << 0 << same;
        // 2, 3: zoom steps
        row("2 in at 599.99 %") << "zoomIn:" << 0 << "In" << disc << QStringList{"zoom=599.99"} << true
                                << kUntouched << same;
        // The upper limit itself is already closed: at 600 there is no step left, while 599.99 in
        // the row before still allows one.
        row("2 in at 600 %") << "zoomIn:" << 0 << "In" << disc << QStringList{"zoom=600"} << false
                             << kUntouched << same;
        // The lower limit works the same way: exactly 50 disables the item and 50.01 enables it.
        row("3 out at 50 %") << "zoomOut:" << 0 << "Out" << disc << QStringList{"zoom=50"} << false
                             << kUntouched << same;
        row("3 out at 50.01 %") << "zoomOut:" << 0 << "Out" << disc << QStringList{"zoom=50.01"} << true
                                << kUntouched << same;
        // 4: fits
        row("4 width fit on") << "zoomFit:" << 1 << "Width" << disc << QStringList{"fit=1"} << true << 1
                              << same;
        row("4 whole item, no fit") << "zoomFit:" << 9 << "Whole" << disc << QStringList() << true << 0
                                    << same;
        // 5: the selection, by selector or tag 123
        row("5 copy, nothing selected")
            << "copy:" << 0 << "Copy" << disc << QStringList() << false << kUntouched << same;
        row("5 copy, one selected") << "copy:" << 0 << "Copy" << disc << QStringList{"select=shape"} << true
                                    << kUntouched << same;
        // Nothing about this selector asks for a selection; tag 123 alone brings the item under
        // the rule. The copy rows above use tag 0 and reach the same rule by selector.
        row("5 tag 123, nothing selected")
            << "insertText:" << 123 << "Any" << disc << QStringList() << false << kUntouched << same;
        row("5 tag 123, one selected") << "insertText:" << 123 << "Any" << disc << QStringList{"select=shape"}
                                       << true << kUntouched << same;
        // 6, 7: arranging
        row("6 align, one selected") << "alignComponentsLeft:" << 0 << "Left" << disc
                                     << QStringList{"select=shape"} << false << kUntouched << same;
        // Two components are enough to distribute, while a single one is too few to align in the
        // row before.
        row("6 distribute, two selected") << "distributeCircleSpacingButton:" << 0 << "Spacing" << disc
                                          << QStringList{"select=shape,shape"} << true << kUntouched << same;
        // Centring measures against the design element and not against other components, so one
        // selected component will do.
        row("7 centre on the element, one selected")
            << "alignComponentsToDocumentCenter:" << 0 << "Centre" << disc << QStringList{"select=shape"}
            << true << kUntouched << same;
        // 8: tag 200, the current object
        row("8 tag 200 without current")
            << "copy:" << 200 << "Any" << disc << QStringList() << false << kUntouched << same;
        row("8 tag 200 with current")
            << "insertText:" << 200 << "Any" << disc << QStringList{"current"} << true << kUntouched << same;
        // 9: the image editor
        row("9 one picture") << "openImageEditorDialog:" << 0 << "Edit" << disc
                             << QStringList{"select=picture"} << true << kUntouched << same;
        // A shape counts as a picture here once its filling is one; the plain shape in the next
        // row does not.
        row("9 one picture-filled shape") << "openImageEditorDialog:" << 0 << "Edit" << disc
                                          << QStringList{"select=filled"} << true << kUntouched << same;
        row("9 plain shape") << "openImageEditorDialog:" << 0 << "Edit" << disc << QStringList{"select=shape"}
                             << false << kUntouched << same;
        // The editor takes exactly one picture, so a second one disables the item even though both
        // would qualify alone.
        row("9 two pictures") << "openImageEditorDialog:" << 0 << "Edit" << disc
                              << QStringList{"select=picture,picture"} << false << kUntouched << same;
        // 10: text styles
        row("10 hyphenation, a shape") << "hyphenation:" << 0 << "Hyphenate" << disc
                                       << QStringList{"select=shape"} << false << kUntouched << same;
        // One text in the selection is enough; the shape beside it does not disable the item.
        row("10 larger, shape and text") << "increaseFontSize:" << 0 << "Bigger" << disc
                                         << QStringList{"select=shape,text"} << true << kUntouched << same;
        // 11: tiling
        row("11 tile, nothing selected")
            << "tileImage:" << 0 << "Tile" << disc << QStringList() << false << kUntouched << same;
        // A mixed selection still allows tiling, although the text comes first. Compare rule 20,
        // where the first component decides.
        row("11 tile, text and picture") << "tileImage:" << 0 << "Tile" << disc
                                         << QStringList{"select=text,picture"} << true << kUntouched << same;
        // 12: default shadow
        row("12 shadow, one selected") << "setDefaultShadowFromMenu:" << 0 << "Shadow" << disc
                                       << QStringList{"select=text"} << true << kUntouched << same;
        // 13: layers
        row("13 send, nothing selected")
            << "sendToBackground:" << 0 << "Send" << disc << QStringList() << false << kUntouched << "Send";
        // The title names the layer the selection would go to, so it changes with the layer being
        // edited. With nothing selected, as in the row before, the plain title stays.
        row("13 send to background") << "sendToBackground:" << 0 << "Send" << disc
                                     << QStringList{"select=shape"} << true << kUntouched
                                     << "Send to Background";
        // Setup steps run in list order, so background editing is on before the shape is added and
        // selected.
        row("13 send to foreground") << "sendToBackground:" << 0 << "Send" << disc
                                     << QStringList{"background", "select=shape"} << true << kUntouched
                                     << "Send to Foreground";
        // 14: rulers (a plain scroll area shows none)
        row("14 ruler") << "showRuler:" << 0 << "Ruler" << disc << QStringList() << true << kUntouched
                        << "Show Ruler";
        // 15: ruler markers
        row("15 no marker") << "changeRulerFromMenu:" << 1 << "Right" << disc << QStringList() << false
                            << kUntouched << same;
        // The tick compares the item's tag with the type of the marker's tab stop: type 1 against
        // tag 1 gives state 1, and against tag 3 two rows below gives 0.
        row("15 marker of this type")
            << "changeRulerFromMenu:" << 1 << "Right" << disc << QStringList{"marker=1"} << true << 1 << same;
        // The marker exists but carries no tab stop yet. The item is enabled, and tag 0 must not
        // be ticked: a missing tab is not the same as a tab of type 0.
        row("15 fresh marker without a tab") << "changeRulerFromMenu:" << 0 << "Left" << disc
                                             << QStringList{"marker=none"} << true << 0 << same;
        row("15 marker of another type") << "changeRulerFromMenu:" << 3 << "Decimal" << disc
                                         << QStringList{"marker=1"} << true << 0 << same;
        // 16, 17: margins and borders
        row("16 margins shown") << "showMargins:" << 0 << "Margins" << disc << QStringList() << true
                                << kUntouched << "Hide Margins";
        // Like the border titles below, the title tells what choosing the item would do, not what
        // is shown now: hidden margins read "Show Margins".
        row("16 margins hidden") << "showMargins:" << 0 << "Margins" << disc << QStringList{"marginsOff"}
                                 << true << kUntouched << "Show Margins";
        // For both LightScribe types the item is disabled and the title is left as it was,
        // although margins are on in the controller as in the first row of this rule.
        row("16 margins, LightScribe full")
            << "showMargins:" << 0 << "Margins" << int(kDocumentLightScribeFull) << QStringList() << false
            << kUntouched << same;
        row("16 margins, LightScribe title")
            << "showMargins:" << 0 << "Margins" << int(kDocumentLightScribeTitle) << QStringList() << false
            << kUntouched << same;
        row("16 margins, LabelFlash") << "showMargins:" << 0 << "Margins" << int(kDocumentLabelFlashFull)
                                      << QStringList() << true << kUntouched << "Hide Margins";
        row("17 borders shown") << "setDrawObjectBorders:" << 0 << "Borders" << disc << QStringList() << true
                                << kUntouched << "Hide Object Borders";
        row("17 borders hidden") << "setDrawObjectBorders:" << 0 << "Borders" << disc
                                 << QStringList{"bordersOff"} << true << kUntouched << "Show Object Borders";
        // 18: deleting a design element
        row("18 the only element") << "deleteDesignElement:" << 0 << "Delete" << disc << QStringList()
                                   << false << kUntouched << same;
        // Deleting needs another element to remain, so a second one in the document is what
        // enables the item.
        row("18 two elements") << "deleteDesignElement:" << 0 << "Delete" << disc
                               << QStringList{"twoElements"} << true << kUntouched << same;
        // 19: calibration
        // Greyed out, the title says why.
        row("19 no paper") << "calibratePrinter:" << 0 << "Calibrate" << disc << QStringList() << false
                           << kUntouched << "Calibrate Printer (choose a paper first)";
        // The paper is known only by its format name here, and that name decides both the disabled
        // state and the reason given in the title.
        row("19 LightScribe paper") << "calibratePrinter:" << 0 << "Calibrate" << disc
                                    << QStringList{"paper=LightScribe CD"} << false << kUntouched
                                    << "Calibrate Printer (not for LightScribe)";
        row("19 label paper") << "calibratePrinter:" << 0 << "Calibrate" << disc
                              << QStringList{"paper=Avery 8692"} << true << kUntouched
                              << "Calibrate Printer...";
        // 20: replaceable pictures
        row("20 nothing selected") << "flipReplaceableFlagOfSelected:" << 0 << "Replaceable" << disc
                                   << QStringList() << false << kUntouched << same;
        // The first selected component decides: the text disables the item although a picture
        // follows it.
        row("20 text first") << "flipReplaceableFlagOfSelected:" << 0 << "Replaceable" << disc
                             << QStringList{"select=text,picture"} << false << kUntouched << same;
        // For a picture the state mirrors its replaceable flag, so 0 is written here and 1 in the
        // next row; where the rule disables the item the state stays untouched.
        row("20 picture") << "flipReplaceableFlagOfSelected:" << 0 << "Replaceable" << disc
                          << QStringList{"select=picture"} << true << 0 << same;
        row("20 replaceable picture") << "flipReplaceableFlagOfSelected:" << 0 << "Replaceable" << disc
                                      << QStringList{"select=picture", "replaceable"} << true << 1 << same;
        // Class id 6 is a picture; the background picture, 7, is none for this rule.
        row("20 background picture") << "flipReplaceableFlagOfSelected:" << 0 << "Replaceable" << disc
                                     << QStringList{"select=background picture"} << false << kUntouched
                                     << same;
        row("20 picture-filled shape") << "flipReplaceableFlagOfSelected:" << 0 << "Replaceable" << disc
                                       << QStringList{"select=filled"} << true << 0 << same;
        row("20 shape") << "flipReplaceableFlagOfSelected:" << 0 << "Replaceable" << disc
                        << QStringList{"select=shape"} << false << kUntouched << same;
        // 21: anything else the canvas answers
        row("21 select mode") << "selectMode:" << 0 << "Select" << disc << QStringList() << true << kUntouched
                              << same;
    }

    // Runs one row: builds the canvas, creates the item, applies the setup steps in order,
    // validates once, then compares the return value, the enabled flag, the state and the title.
    void rules()
    {
        QFETCH(QString, selector);
        QFETCH(int, tag);
        QFETCH(QString, title);
        QFETCH(int, type);
        QFETCH(QStringList, setup);
        QFETCH(bool, enabled);
        QFETCH(int, state);
        QFETCH(QString, newTitle);

        // Created on the heap because the scroll area takes ownership of its widget and deletes
        // the one it held before.
        auto canvas = new CommandsCanvas;
        CanvasFixture f(type, QSizeF(340, 340));
        f.area.setWidget(canvas); // the fixture's own canvas goes
        // The fixture must follow the swap, since the setup steps below reach the canvas through
        // it as well as through the local pointer.
        f.canvas = canvas;
        canvas->setDocument(f.document.get());
        std::unique_ptr<CFTCDDocument> second;
        QAction* item = sw::ActionRouter::makeAction(title, selector, tag, &f.area);
        sw::ActionRouter::setTarget(item, canvas);
        // Must come before validate(), or the rows that expect kUntouched would have nothing to
        // find.
        sw::ActionRouter::setState(item, kUntouched);
        for (const QString& step : setup) {
            // Takes everything after the first equals sign, so "paper=Avery 8692" gives "Avery
            // 8692". A step without one, such as "current", gives an empty value that its branch
            // does not read.
            const QString value = step.section(QLatin1Char('='), 1);
            if (step.startsWith(QLatin1String("zoom=")))
                canvas->setZoomByValue(value.toDouble());
            else if (step.startsWith(QLatin1String("fit=")))
                canvas->zoomFit(sw::ActionRouter::makeAction(QString(), QStringLiteral("zoomFit:"),
                                                             value.toInt(), &f.area));
            else if (step.startsWith(QLatin1String("select=")))
                select(f, value.split(QLatin1Char(',')));
            else if (step == QLatin1String("current"))
                f.view().mCurrentComponent = f.addShape(QRectF(0, 0, 10, 10));
            else if (step == QLatin1String("background"))
                canvas->setEditBackgroundMode(true);
            else if (step == QLatin1String("marginsOff"))
                f.document->ftDocumentController()->m_bShowMargins = false;
            else if (step == QLatin1String("bordersOff"))
                f.document->ftDocumentController()->m_bShowObjectBorders = false;
            else if (step == QLatin1String("twoElements"))
                f.document->addDesignElement(std::make_unique<CFTCDDocument>());
            else if (step.startsWith(QLatin1String("paper="))) {
                // Edits a copy of the format and hands it back whole, so only the paper name
                // differs from what the element had.
                CFTCDDocument::Format edited = f.element->format();
                edited.paperFormatName = CDDString(value);
                f.element->setFormat(edited);
            } else if (step.startsWith(QLatin1String("marker="))) {
                // As the ruler hands it: the marker object, its tab stop once it has one.
                auto* marker = new CCRulerMarker(nullptr, 28, QString(), QPointF());
                // The marker was made without a parent; giving it to the item ties its lifetime to
                // the item that refers to it.
                marker->setParent(item);
                // "none" leaves the represented object unset, which is the state of a marker that
                // has no tab stop yet.
                if (value != QLatin1String("none"))
                    marker->setRepresentedObject(
                        QVariant::fromValue(sw::TextTab(sw::TextTab::Type(value.toInt()), 28)));
                // The marker travels inside a map under this key and is stored as a plain QObject
                // pointer, so it has to be read back by the same key and type.
                sw::ActionRouter::setRepresentedObject(
                    item,
                    QVariantMap{{QStringLiteral("NSRulerMarker"), QVariant::fromValue<QObject*>(marker)}});
            } else if (step == QLatin1String("replaceable"))
                f.view().mSelection.front()->setReplaceable(true);
        }

        // Validation has to run first, because it writes the enabled flag, state and title that
        // the next lines read. The answer is checked both as returned and as applied to the item.
        QCOMPARE(sw::ActionRouter::validate(item), enabled);
        QCOMPARE(item->isEnabled(), enabled);
        QCOMPARE(sw::ActionRouter::state(item), state);
        QCOMPARE(item->text(), newTitle.isEmpty() ? title : newTitle);
        // Greyed out, the calibration says why at length in its tool tip.
        if (selector == QLatin1String("calibratePrinter:"))
            QCOMPARE(item->toolTip().size() > item->text().size(), !enabled);
    }

    // Bigger and Smaller give their step to the editor as an argument: the selected
    // text changes by it in one "CHANGE_FONT" step that undoes whole, and the shared
    // font manager (the font panel's) is neither armed nor asked to send.
    void fontSizeStepsGoToTheEditor_data()
    {
        // The step column is float, so the values below carry the f suffix; a double would not
        // match the column's type.
        QTest::addColumn<QString>("selector");
        QTest::addColumn<float>("step");
        QTest::newRow("larger") << "increaseFontSize:" << 1.0f;
        QTest::newRow("smaller") << "decreaseFontSize:" << -1.0f;
    }
    // Sends the action as a menu would and checks three sides of it: the shared font manager stays
    // out of it, the text changes by the step, and one undo takes it back.
    void fontSizeStepsGoToTheEditor()
    {
        QFETCH(QString, selector);
        QFETCH(float, step);
        CanvasFixture f(kDocumentDVDCover, QSizeF(340, 340));
        CFTAText* text = f.addText(QRectF(40, 40, 120, 40));
        text->SetString(CDDString(QStringLiteral("Sleeve")));
        f.view().select(text);
        // Read from the text before the action, so the test holds whatever size new text starts
        // with.
        const double size = text->GetFont(nullptr)->pointSize();
        CCDFontManager* fonts = CCDFontManager::shared();
        QVERIFY(fonts);
        int sent = 0;
        // The manager is shared by the whole process and the handler refers to a local counter, so
        // it is taken off again right after the action, before any check can end the test early.
        fonts->setActionHandler([&](sw::FontManager&) { ++sent; });
        int selectionNotes = 0;
        QObject observer;
        // Listens only to notifications this canvas sends. The check below asks for at least one,
        // so sending several for one change is allowed.
        sw::NotificationCenter::defaultCenter().addObserver(
            &observer, QStringLiteral("Change Selection Notification"), f.canvas,
            [&](const sw::Notification&) { ++selectionNotes; });
        QVERIFY(sw::ActionRouter::sendAction(selector, f.canvas, nullptr));
        fonts->setActionHandler({});
        QCOMPARE(sent, 0);
        QVERIFY(!fonts->getConvertSize());
        QVERIFY(selectionNotes >= 1);
        QCOMPARE(text->GetFont(nullptr)->pointSize(), size + step);
        sw::UndoManager* undo = f.document->undoManager();
        // The action name has to be read before undo() runs, since it describes the step that is
        // about to be undone.
        QCOMPARE(undo->undoActionName(), swTr("CHANGE_FONT"));
        // A single call must bring the old size back; if the change were recorded as two steps,
        // the comparison below would fail.
        undo->undo();
        QCOMPARE(text->GetFont(nullptr)->pointSize(), size);
    }

    // The canvas class overrides nothing here but answers paste with a recorder, so the test sees
    // whether pasting as plain text ends in an ordinary paste.
    void pasteAsPlainTextPastes()
    {
        auto canvas = new CommandsCanvas;
        CanvasFixture f(kDocumentDVDCover, QSizeF(340, 340));
        f.area.setWidget(canvas);
        canvas->setDocument(f.document.get());
        QAction* item = sw::ActionRouter::makeAction(QStringLiteral("Paste as Plain Text"),
                                                     QStringLiteral("pasteAsPlainText:"), 0, &f.area);
        QVERIFY(sw::ActionRouter::sendAction(QStringLiteral("pasteAsPlainText:"), canvas, item));
        // Comparing the whole list demands exactly one paste, made with the original menu item as
        // its sender.
        QCOMPARE(canvas->pastedBy, QList<QObject*>{item});
    }

private:
    // Adds one component for each kind and selects it, in the order given. That order matters to
    // rule 20, where "text,picture" and a lone picture give different answers.
    static void select(CanvasFixture& f, const QStringList& kinds)
    {
        double y = 0;
        for (const QString& kind : kinds) {
            CFTComponent* component = nullptr;
            if (kind == QLatin1String("text")) {
                component = f.addText(QRectF(0, y, 50, 20));
            } else if (kind == QLatin1String("picture")) {
                component = new CFTPicture;
                f.element->AddObject(component, 0, false);
            } else if (kind == QLatin1String("background picture")) {
                component = new CFTExtPicture;
                f.element->AddObject(component, 0, true);
            } else {
                // Takes the remaining kinds, "shape" and "filled". The typed pointer is kept
                // because the filling is set through the shape class before it becomes a plain
                // component.
                CFTFilledBasicShape* shape = f.addShape(QRectF(0, y, 20, 20));
                if (kind == QLatin1String("filled"))
                    shape->SetFillingType(fillType(1));
                component = shape;
            }
            f.view().select(component);
            // Moves the next text or shape down by more than the 20 points either is high, so they
            // do not overlap: the first spans 0 to 20 and the second starts at 30.
            y += 30;
        }
    }
};

SW_TEST(TestDocViewValidation)
#include "tst_docviewvalidation.moc"
