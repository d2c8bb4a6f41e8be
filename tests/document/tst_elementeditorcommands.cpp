// The editor's commands over the selection, with no widget: each names its own
// step (the one Edit > Undo shows, whoever called it), and one undo brings the
// element back whole, one redo forward again.
#include "EditorTesting.h"
#include "TestSupport.h"

#include "foundation/CDDColor.h"
#include "foundation/CDDText.h"
#include "platform/Strings.h"
#include "platform/UndoManager.h"
#include "platform/text/AttributeName.h"
#include "platform/text/AttributedString.h"
#include "platform/text/Font.h"
#include "platform/text/TextAttributes.h"

#include <functional>
#include <map>

using editortest::EditorFixture;

namespace {

using Command = std::function<void(ElementEditor&)>;

// A missing colour gets its own mark, so going from no colour to some colour counts as a change.
// The alpha is part of the name, so a change of opacity alone does too.
QString colourName(const CDDColor* colour)
{
    return colour ? colour->toQColor().name(QColor::HexArgb) : QStringLiteral("-");
}

// What a user could see of one component, as one comparable text.
QString componentState(CFTComponent* c)
{
    const QRectF r = c->GetNSBoundRect();
    QString text;
    // A component without text data adds nothing here, so shapes and texts can share one
    // description.
    if (const CDDText* data = c->GetTextData()) {
        const CDDString string = data->getAttributedString();
        if (const auto runs = string.attributedString())
            for (const sw::AttributeRun& run : runs->runs()) {
                // A run's colour counts by what it shows: the text colour below stands
                // for a run without one, which undo may give its colour explicitly.
                sw::TextAttributes shown = run.attributes;
                // Works on a copy of the run's attributes, so describing a component never changes
                // it.
                shown.remove(sw::AttributeName::ForegroundColor);
                // Characters and attributes are written run by run. If undo restores the words but
                // leaves a style on the wrong stretch of them, the strings differ.
                text += runs->string().mid(run.range.location, run.range.length) + "{" + shown.description() +
                        "}";
            }
    }
    // Can be null for a component without a font, which is then written as size 0.
    const auto font = c->GetFont(nullptr);
    // Each arg call fills the lowest numbered marker left, so the calls must stay in the order of
    // the markers; a new property needs both, in the same place. Bounds are rounded to two
    // decimals and the angle to four, so the tiny remainders of turning and moving back do not
    // count as a failed undo.
    return QString(
               "type %1 flip %2%3 shadow %4 %5 replaceable %6 placing %7 list %8 [%9 %10 %11 %12] "
               "fill %13 stroke %14 text %15 size %16 %17 line %18 %19%20 opacity %21 angle %22 filling %23 "
               "spacing %24")
        .arg(c->getType())
        .arg(c->IsFlipX())
        .arg(c->IsFlipY())
        .arg(c->IsShadowed())
        .arg(colourName(c->GetShadowColor()))
        .arg(c->isReplaceable())
        .arg(int(c->GetDataPlacing()))
        .arg(int(c->GetListType()))
        .arg(r.x(), 0, 'f', 2)
        .arg(r.y(), 0, 'f', 2)
        .arg(r.width(), 0, 'f', 2)
        .arg(r.height(), 0, 'f', 2)
        .arg(colourName(c->GetFillColor()))
        .arg(colourName(c->GetStrokeColor()))
        .arg(colourName(c->GetTextColor()))
        .arg(font ? font->pointSize() : 0)
        .arg(text)
        .arg(c->GetStrokeWidth())
        .arg(c->IsFilled())
        .arg(c->IsStroked())
        .arg(c->GetOpacity())
        .arg(c->GetAngle(), 0, 'f', 4)
        .arg(int(c->GetFillingStyle()))
        .arg(c->GetSpacingLine());
}

// Returns a copy, so a command that changes the selection while it works cannot alter the list it
// was given. The editor must have a view.
std::vector<CFTComponent*> selectionOf(const ElementEditor& e)
{
    return e.view()->mSelection;
}

// The foreground in its order, each component by its name in the fixture.
QString elementState(EditorFixture& f, const std::map<const CFTComponent*, QString>& names)
{
    // One line for each component, in the element's order, so a removal, an insertion and a
    // reordering all change the text. Names are found by address: if undo brought back a lookalike
    // instead of the same object, it would print as "new" and the comparison would fail.
    QStringList parts;
    for (CFTComponent* c : f.element->GetComponents(0, false)) {
        const auto name = names.find(c);
        parts << (name == names.end() ? QStringLiteral("new") : name->second) + ": " + componentState(c);
    }
    return parts.join("\n");
}

using Order = ElementEditor::Order;
using Style = ElementEditor::TextStyle;
using Well = ElementEditor::Well;
using Follows = ElementEditor::Follows;
using Switch = ElementEditor::SwitchDefault;

// Looked up by the "command" column of the test below, so a key must be spelled the same in both
// places; at() throws on one that is missing. Wrapping each call in a function of the editor alone
// lets one test body run them all, whatever their arguments.
const std::map<QString, Command>& commands()
{
    static const std::map<QString, Command> table = {
        {"underline", [](ElementEditor& e) { e.styleSelection(Style::kUnderline); }},
        {"outline", [](ElementEditor& e) { e.styleSelection(Style::kOutline); }},
        {"tighten kerning", [](ElementEditor& e) { e.styleSelection(Style::kTightenKerning); }},
        {"loosen kerning", [](ElementEditor& e) { e.styleSelection(Style::kLoosenKerning); }},
        {"lower baseline", [](ElementEditor& e) { e.styleSelection(Style::kLowerBaseline); }},
        {"raise baseline", [](ElementEditor& e) { e.styleSelection(Style::kRaiseBaseline); }},
        {"step front", [](ElementEditor& e) { e.reorderSelection(Order::kStepFront); }},
        {"step back", [](ElementEditor& e) { e.reorderSelection(Order::kStepBack); }},
        {"order front", [](ElementEditor& e) { e.reorderSelection(Order::kOrderFront); }},
        {"order back", [](ElementEditor& e) { e.reorderSelection(Order::kOrderBack); }},
        {"shadow", [](ElementEditor& e) { e.setShadowOfSelection(true); }},
        {"default shadow", [](ElementEditor& e) { e.setDefaultShadowOfSelection(); }},
        {"flip across", [](ElementEditor& e) { e.flipSelection(true, false); }},
        {"flip upside down", [](ElementEditor& e) { e.flipSelection(true, true); }},
        {"delete", [](ElementEditor& e) { e.deleteSelection(); }},
        {"cut", [](ElementEditor& e) { e.cutSelection(); }},
        {"replace shape", [](ElementEditor& e) { e.replaceBasicShapeOfSelection(compType(5)); }},
        {"text well", [](ElementEditor& e) { e.colourSelection(Well::kText, Qt::red); }},
        {"outline well", [](ElementEditor& e) { e.colourSelection(Well::kFore, Qt::red); }},
        {"fill well", [](ElementEditor& e) { e.colourSelection(Well::kBack, Qt::red); }},
        {"shadow well", [](ElementEditor& e) { e.colourSelection(Well::kShadow, Qt::red); }},
        {"colour panel",
         [](ElementEditor& e) {
             ElementEditor::ColourTargets targets;
             e.colourSelectionByKind(Qt::red, targets);
         }},
        {"font size", [](ElementEditor& e) { e.setFontSizeOfSelection(30); }},
        {"bigger", [](ElementEditor& e) { e.changeFontSizeOfSelection(1); }},
        {"smaller", [](ElementEditor& e) { e.changeFontSizeOfSelection(-1); }},
        {"new linked text", [](ElementEditor& e) { e.createTextAtMiddleHalf(false); }},
        {"new circle text", [](ElementEditor& e) { e.createTextAtMiddleHalf(true); }},
        // ---- the properties window's edits
        {"line width", [](ElementEditor& e) { e.editSelection(Property::kLineWidth, 4.0, Follows::kBox); }},
        {"opacity", [](ElementEditor& e) { e.editSelection(Property::kOpacity, 0.4, Follows::kBox); }},
        {"rotation", [](ElementEditor& e) { e.editSelection(Property::kAngle, 0.5, Follows::kBox); }},
        {"line spacing",
         [](ElementEditor& e) { e.editComponents(selectionOf(e), Property::kSpacingLine, 4.0f); }},
        {"fill switch",
         [](ElementEditor& e) {
             // Asks for the opposite of what the first selected component has now, so the command
             // changes at least that one whatever the default style is. It needs a selection that
             // is not empty, as front() has no value otherwise.
             e.switchSelection(Property::kFilled, !selectionOf(e).front()->IsFilled(), Switch::kTextTool);
         }},
        {"outline switch",
         [](ElementEditor& e) {
             // Inverted for the same reason as the fill: a fixed value might match the current
             // one, and the test demands a visible change.
             e.switchSelection(Property::kStroked, !selectionOf(e).front()->IsStroked(),
                               Switch::kSmartFieldTool);
         }},
        {"tint", [](ElementEditor& e) { e.tintSelection(!selectionOf(e).front()->IsFilled()); }},
        {"fill opacity", [](ElementEditor& e) { e.setFillOpacityOfSelection(0.3f); }},
        {"fill scale", [](ElementEditor& e) { e.setFillScaleOfSelection(1); }},
        {"frames",
         [](ElementEditor& e) {
             // The function is given the place of a component in the list and returns its frame:
             // the first gets a left of 5, the second 5 + 60 = 65. They share the top and the
             // size, so both components change their bounds.
             e.setFrames(
                 selectionOf(e), [](size_t i) { return QRectF(5 + 60.0 * i, 6, 30, 40); },
                 ElementEditor::Frames::kSize);
         }},
        {"about the centre", [](ElementEditor& e) { e.rotateAboutCentre(selectionOf(e), 0.5); }},
        {"from the centre", [](ElementEditor& e) { e.moveFromCentre(selectionOf(e), 10); }},
    };
    return table;
}

} // namespace

// The tests look at the editor from three sides: the step a command leaves and what undo restores,
// the default style a panel's edit carries along, and the delta of a size step.
class TestElementEditorCommands : public QObject
{
    Q_OBJECT
private slots:
    // The foreground holds shape a, text t and shape b, bottom to top; "selected" names
    // the components the command works on.
    void commandNamesItsStepAndUndoesWhole_data()
    {
        // A key of commands(). The row's own label may be longer, which lets one command appear
        // twice with different selections, as "replace shape" does.
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("selected");
        // The key of the step's name and not the text a user sees; the test passes it through swTr
        // before comparing, so the rows hold in any language.
        QTest::addColumn<QString>("step");
        QTest::newRow("underline") << "underline"
                                   << "t"
                                   << "UNDERLINE";
        QTest::newRow("outline") << "outline"
                                 << "t"
                                 << "OUTLINE";
        QTest::newRow("tighten kerning") << "tighten kerning"
                                         << "t"
                                         << "TIGHTEN_KERNING";
        QTest::newRow("loosen kerning") << "loosen kerning"
                                        << "t"
                                        << "LOOSEN_KERNING";
        QTest::newRow("lower baseline") << "lower baseline"
                                        << "t"
                                        << "LOWER_BASELINE";
        QTest::newRow("raise baseline") << "raise baseline"
                                        << "t"
                                        << "RAISE_BASELINE";
        // The block has b above it, so there is room to step. With the topmost component in the
        // selection the order might not change, and a command that changes nothing fails the test.
        QTest::newRow("step front, a block") << "step front"
                                             << "a t"
                                             << "STEP_FRONT";
        QTest::newRow("step back, a block") << "step back"
                                            << "t b"
                                            << "STEP_BACK";
        // Starts at the bottom, so bringing it to the front changes the order. The next row takes
        // b, which starts at the top, for the same reason.
        QTest::newRow("order front") << "order front"
                                     << "a"
                                     << "SEND_FRONT";
        QTest::newRow("order back") << "order back"
                                    << "b"
                                    << "SEND_BACK";
        QTest::newRow("shadow") << "shadow"
                                << "a t"
                                << "SET_SHADOW";
        QTest::newRow("default shadow") << "default shadow"
                                        << "a"
                                        << "SET_SHADOW";
        QTest::newRow("flip across") << "flip across"
                                     << "a b"
                                     << "SET_FLIP";
        QTest::newRow("flip upside down") << "flip upside down"
                                          << "a"
                                          << "SET_FLIP";
        QTest::newRow("delete") << "delete"
                                << "a t"
                                << "DELETE_OBJECT";
        // Cutting takes the component away as deleting does, yet the step must carry the name of
        // the cut, since that is what the user chose.
        QTest::newRow("cut") << "cut"
                             << "b"
                             << "CUT_OBJECT";
        QTest::newRow("replace shape") << "replace shape"
                                       << "a b"
                                       << "CHANGE_IMAGE";
        // With no component to change, the same command makes one. The step is named after what
        // happened, an insertion, and undo has to take the new component out again.
        QTest::newRow("replace shape, none selected: a new one") << "replace shape"
                                                                 << ""
                                                                 << "INSERT_OBJECT";
        QTest::newRow("text well") << "text well"
                                   << "t"
                                   << "CHANGE_TEXTCOLOR";
        QTest::newRow("outline well") << "outline well"
                                      << "a"
                                      << "CHANGE_FORECOLOR";
        QTest::newRow("fill well") << "fill well"
                                   << "a"
                                   << "CHANGE_BACKCOLOR";
        QTest::newRow("shadow well") << "shadow well"
                                     << "a"
                                     << "CHANGE_SHADOWCOLOR";
        // A shape and a text together: whatever the panel's colour does to each of them, it has to
        // end in a single step under one name.
        QTest::newRow("colour panel") << "colour panel"
                                      << "a t"
                                      << "CHANGE_FORECOLOR";
        QTest::newRow("font size") << "font size"
                                   << "t"
                                   << "CHANGE_FONT";
        QTest::newRow("bigger") << "bigger"
                                << "t"
                                << "CHANGE_FONT";
        QTest::newRow("smaller") << "smaller"
                                 << "t"
                                 << "CHANGE_FONT";
        QTest::newRow("new linked text") << "new linked text"
                                         << ""
                                         << "CREATE_OBJECT";
        // Runs with a shape selected, unlike the linked text above, so a new text is checked both
        // with and without a selection. The selected shape has to come through undo and redo
        // unchanged.
        QTest::newRow("new circle text") << "new circle text"
                                         << "a"
                                         << "CREATE_OBJECT";
        // For rows whose label is simply the command's name. A command that needs a second row
        // with another selection has to be written out in full as above, so the labels stay
        // distinct.
        const auto panel = [](const char* command, const char* selected, const char* step) {
            QTest::newRow(command) << command << selected << step;
        };
        panel("line width", "a b", "CHANGE_LINEWIDTH");
        panel("opacity", "a b", "CHANGE_OPACITY");
        panel("rotation", "b", "SET_ANGLE");
        panel("line spacing", "t", "SET_SPACING_LINE");
        panel("fill switch", "a b", "SET_FILL");
        panel("outline switch", "a", "SET_STROKE");
        panel("tint", "a", "SET_TINT");
        panel("fill opacity", "a b", "CHANGE_OPACITY");
        // The key is compared letter for letter through swTr, so this spelling has to stay the
        // same as the one the editor uses for the step.
        panel("fill scale", "a", "CHAGE_SCALE_STYLE");
        panel("frames", "a b", "CHANGE_SIZE");
        panel("about the centre", "a b", "CHANGE_ANGLE");
        panel("from the centre", "a", "CHANGE_RADIUS");
    }
    // Describes the whole element as text before the command, after it, after one undo and after
    // one redo. Comparing everything and not just the property in question catches side effects on
    // components that were not selected.
    void commandNamesItsStepAndUndoesWhole()
    {
        QFETCH(QString, command);
        QFETCH(QString, selected);
        QFETCH(QString, step);
        EditorFixture f(QSizeF(300, 300));
        CFTComponent* a = f.addShape(QRectF(10, 20, 40, 20));
        CFTAText* t = f.addText(QRectF(60, 60, 120, 40));
        // Set before the first description is taken, so the word is part of what undo must bring
        // back.
        t->SetString(CDDString(QStringLiteral("Sleeve")));
        CFTComponent* b = f.addShape(QRectF(100, 150, 30, 50));
        const std::map<const CFTComponent*, QString> names = {{a, "a"}, {t, "t"}, {b, "b"}};
        // The map is ordered by address, so the components are selected in an order that is not
        // fixed and need not match the row's. No row may expect a result that depends on which one
        // is first.
        for (const auto& [component, name] : names)
            if (selected.split(u' ').contains(name))
                f.view->select(const_cast<CFTComponent*>(component));
        const QString before = elementState(f, names);

        commands().at(command)(*f.editor);

        sw::UndoManager* undo = f.undo();
        // The editor names the step itself; nothing here sets a name, unlike the tests of the
        // single primitives.
        QCOMPARE(undo->undoActionName(), swTr(step.toUtf8().constData()));
        const QString after = elementState(f, names);
        // A command that did nothing would pass the undo check below, so a visible change is
        // required first.
        QVERIFY2(after != before, qPrintable(after));
        // Just one undo, however many components the command touched. A command that left two
        // steps behind would be only half undone, and the next comparison would show it.
        undo->undo();
        const QString undone = elementState(f, names);
        QVERIFY2(undone == before, qPrintable(undone + "\n-- not as before --\n" + before));
        undo->redo();
        const QString redone = elementState(f, names);
        QVERIFY2(redone == after, qPrintable(redone + "\n-- not as after --\n" + after));
    }

    // A panel's edit carries over to the default style new components copy, with or
    // without a selection, in no step of its own; the defaults keep it after undo.
    void aPanelEditStylesTheDefault_data()
    {
        QTest::addColumn<QString>("edit");
        QTest::addColumn<bool>("selected");
        // Seven edits, each with and without a selected shape, make fourteen rows. The label takes
        // in both, so a failure names the exact pair.
        for (const char* edit : {"line width", "opacity", "rotation", "fill opacity", "outline off",
                                 "fill on", "smart field fill off"})
            for (bool selected : {false, true})
                QTest::addRow("%s%s", edit, selected ? ", a shape selected" : "") << edit << selected;
    }
    void aPanelEditStylesTheDefault()
    {
        QFETCH(QString, edit);
        QFETCH(bool, selected);
        EditorFixture f;
        CFTComponent* box = f.element->getDefaultBox();
        CFTComponent* text = f.element->getDefaultText();
        // The defaults are put in a known state first: the box with an outline and no fill, the
        // text filled. The switch rows rely on this, as "fill on" could not show anything on a box
        // that was already filled.
        box->SetFilled(false);
        box->SetStroked(true);
        text->SetFilled(true);
        CFTComponent* a = f.addShape(QRectF(10, 20, 40, 20));
        if (selected)
            f.select({a});
        // The functions capture the fixture and the defaults by reference, so the map is local to
        // the test and must not outlive it. Only the one named by the row is run.
        const std::map<QString, std::function<void()>> edits = {
            {"line width", [&] { f.editor->editSelection(Property::kLineWidth, 4.0, Follows::kBox); }},
            {"opacity", [&] { f.editor->editSelection(Property::kOpacity, 0.4, Follows::kBox); }},
            {"rotation", [&] { f.editor->editSelection(Property::kAngle, 0.7, Follows::kBox); }},
            {"fill opacity", [&] { f.editor->setFillOpacityOfSelection(0.3f); }},
            // The box never ends with neither outline nor fill.
            {"outline off", [&] { f.editor->switchSelection(Property::kStroked, false, Switch::kTextTool); }},
            {"fill on", [&] { f.editor->switchSelection(Property::kFilled, true, Switch::kSmartFieldTool); }},
            {"smart field fill off",
             [&] {
                 // The tool has to be chosen before the switch is thrown, because this row expects
                 // the default text to lose its fill. "fill on" passes the same kSmartFieldTool
                 // without choosing the tool, and looks at the box only.
                 f.view->mToolMode = kToolSmartField;
                 f.editor->switchSelection(Property::kFilled, false, Switch::kSmartFieldTool);
             }},
        };
        edits.at(edit)();
        // A step exists exactly when a component was selected. With nothing selected only the
        // default changes, and that must not give the user something to undo.
        QCOMPARE(f.undo()->canUndo(), selected);
        if (selected)
            f.undo()->undo();
        // Checked after the undo, so a default that went back with the selected shape would fail.
        // The opacities are compared with 0.4f and 0.3f because the nearest float to 0.4 is not
        // the nearest double. "outline off" expects the box as it began, with its outline and
        // without a fill.
        const std::map<QString, std::function<bool()>> styled = {
            {"line width", [&] { return box->GetStrokeWidth() == 4.0; }},
            {"opacity", [&] { return box->GetOpacity() == 0.4f; }},
            // The default keeps the angle in single precision.
            {"rotation", [&] { return box->GetAngle() == double(0.7f); }},
            {"fill opacity", [&] { return box->GetOpacity() == 0.3f; }},
            {"outline off", [&] { return box->IsStroked() && !box->IsFilled(); }},
            {"fill on", [&] { return box->IsFilled(); }},
            {"smart field fill off", [&] { return !text->IsFilled() && !box->IsFilled(); }},
        };
        QVERIFY(styled.at(edit)());
    }

    // A size step takes its delta as an argument: each selected text and the default
    // text change by it, and the shared font manager is not asked.
    void sizeStepTakesItsDelta_data()
    {
        // The rows have both signs and one step larger than 1, so an editor that used only the
        // sign of the delta would fail on the last.
        QTest::addColumn<float>("delta");
        QTest::newRow("bigger") << 1.0f;
        QTest::newRow("smaller") << -1.0f;
        QTest::newRow("three bigger") << 3.0f;
    }
    void sizeStepTakesItsDelta()
    {
        QFETCH(float, delta);
        EditorFixture f(QSizeF(300, 300));
        CFTAText* t = f.addText(QRectF(60, 60, 120, 40));
        t->SetString(CDDString(QStringLiteral("Sleeve")));
        f.select({t});
        // Both sizes are read before the edit and the expected values are worked out from them, so
        // the test does not depend on which size a new text starts with.
        const double size = t->GetFont(nullptr)->pointSize();
        const double defaultSize = f.element->getDefaultText()->GetFont(nullptr)->pointSize();
        f.editor->changeFontSizeOfSelection(delta);
        QCOMPARE(t->GetFont(nullptr)->pointSize(), size + delta);
        QCOMPARE(f.element->getDefaultText()->GetFont(nullptr)->pointSize(), defaultSize + delta);
        // Takes back the size of the selected text. The default text is left out of this check,
        // since a default keeps what an edit gave it.
        f.undo()->undo();
        QCOMPARE(t->GetFont(nullptr)->pointSize(), size);
    }
};

SW_TEST(TestElementEditorCommands)
#include "tst_elementeditorcommands.moc"
