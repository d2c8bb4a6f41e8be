/*
 * Plays a list of mouse steps on a live editing view and puts into words the first step whose
 * outcome differs from what it states. For every play() a new Stage builds the controller, the
 * element with its parts and the view. Each step then goes through send(), which feeds the view,
 * and mismatches(), which reads back the state of the view and its components. Two maps filled
 * while the parts are made tie names to components in both directions, so a component they lack
 * counts as added by the gesture. State carries over from step to step, so their order matters.
 */
#include "GestureTable.h"

#include "foundation/CDDText.h"
#include "kernel/components/CFTAAddressText.h"
#include "kernel/components/CFTFilledBasicShape.h"
#include "kernel/components/CFTPicture.h"
#include "kernel/components/CFTTable.h"
#include "kernel/components/CFTTextExt.h"
#include "kernel/document/CFTCDDocument.h"
#include "kernel/document/CFTDocumentController.h"
#include "kernel/document/CFTSmartField.h"
#include "kernel/view/CFTCDView.h"

#include <cmath>
#include <limits>
#include <map>

namespace gesture {

Step& Step::noLines()
{
    // NaN marks "no line may be shown" as opposed to an unset optional, which means "not checked".
    // checkLine() has to test it with isnan, since NaN equals nothing, itself included.
    constexpr float none = std::numeric_limits<float>::quiet_NaN();
    vertical = horizontal = SnapLine{none, 0, 0};
    return *this;
}

namespace {

// Address panels are never placed any more, but the view still answers a press
// on one: this stand-in has the panel's class and type, its text part in the
// upper half and its two address parts (actions 4 and 5) below.
class PanelStandIn : public CFTComponent
{
public:
    explicit PanelStandIn(const QRectF& r) : CFTComponent(r.x(), r.y(), r.width(), r.height()) {}
    compType getType() const override { return kCompAddressPanel; }
    int getClassID() const override { return 8; }
    CFTComponent* PickMe(double x, double y, bool&, double, actionType& action, int) override
    {
        // A press in the upper half returns the panel but leaves action as the caller passed it;
        // only the lower half writes one. With the rectangle (0, 0, 100, 40) the centre is (50,
        // 20): a press at (30, 30) gives kActionAddressFirst and one at (50, 30)
        // kActionAddressSecond, because the centre line belongs to the right part.
        if (!rect().contains(x, y))
            return nullptr;
        if (!inTextPart(y))
            action = x < rect().center().x() ? kActionAddressFirst : kActionAddressSecond;
        return this;
    }
    CFTComponent* PickText(double x, double y, double) override
    {
        return rect().contains(x, y) && inTextPart(y) ? this : nullptr;
    }

private:
    QRectF rect() const { return QRectF(mdOriginX, mdOriginY, mdSizeX, mdSizeY); }
    // The middle line itself counts as the address half, so PickText() and the action in PickMe()
    // never both claim one point.
    bool inTextPart(double y) const { return y < rect().center().y(); }
};

// Fills in just the event; every expectation stays unset and is therefore unchecked until a
// chained setter of Step adds it.
Step event(Step::Kind kind, double x, double y, int modifiers)
{
    Step step;
    step.kind = kind;
    step.x = x;
    step.y = y;
    step.modifiers = modifiers;
    return step;
}

QString describe(const Step& step)
{
    // Indexed by Step::Kind, so the entries must keep the order of that enum.
    static const char* const names[] = {"down", "move", "up", "double click", "right down", "tool"};
    // Handled before the position is printed, because a tool step carries the tool number in x and
    // has no position.
    if (step.kind == Step::SetTool)
        return QStringLiteral("tool %1").arg(step.x);
    // A shift press made with down(120, 20, kShift) reads "down (120, 20) shift".
    QString text = QStringLiteral("%1 (%2, %3)").arg(QLatin1String(names[step.kind])).arg(step.x).arg(step.y);
    if (step.modifiers & kShift)
        text += QLatin1String(" shift");
    if (step.modifiers & kCommand)
        text += QLatin1String(" command");
    return text;
}

// Result bits print in base 16 to match how the tables write them, so 65 reads 0x41; a negative
// number stays decimal.
QString hex(int bits)
{
    return bits < 0 ? QString::number(bits) : QStringLiteral("0x%1").arg(bits, 0, 16);
}

QString rect(const QRectF& r)
{
    return QStringLiteral("(%1, %2, %3, %4)").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// The limit itself still passes. A NaN on either side compares false, so it counts as a mismatch
// rather than slipping through.
bool near(double a, double b, double tolerance)
{
    return std::fabs(a - b) <= tolerance;
}

// The controller, its one element with the scene's components, and the view.
class Stage
{
public:
    // The view is built on the address of mController, which is why that member is declared before
    // mView. The element gets its type, size and format before it joins the controller, and the
    // parts come after that.
    explicit Stage(const Scene& scene) : mView(&mController)
    {
        mElement = new CFTCDDocument;
        mElement->setDocumentType(scene.type);
        mElement->setSize(scene.size.width(), scene.size.height());
        if (!scene.hole) {
            CFTCDDocument::Format card = mElement->format();
            card.innerDiameterSmall = card.innerDiameterLarge = 0;
            mElement->setFormat(card);
        }
        mController.AddDocument(mElement);
        for (const Part& part : scene.parts) {
            CFTComponent* component = make(part);
            mElement->AddObject(component, 0, false);
            // Both directions are recorded: mNames lets the selection be reported by name, mParts
            // lets an expectation find its component. Part names should differ, since a repeated
            // one leaves mParts with the later component.
            mNames[component] = part.name;
            mParts[part.name] = component;
        }
        for (const QString& name : scene.selected) {
            // The name must be that of a part in the scene, as the pointer is used straight away.
            CFTComponent* component = named(name);
            component->selectAll();
            mView.select(component);
        }
        // Set after the selection above, which is thus made while the view still has its starting
        // tool, zoom and side.
        mView.mToolMode = scene.tool;
        mView.mZoom = scene.zoom;
        mView.mSide = scene.side;
    }

    int send(const Step& step)
    {
        // Stays 0 for a tool step, which sends no event to the view; gives() on such a step is
        // compared with that 0.
        int result = 0;
        switch (step.kind) {
        case Step::Down:
            result = mView.MouseLDown(step.x, step.y, step.modifiers);
            break;
        case Step::Move:
            result = mView.MouseMove(step.x, step.y, step.modifiers);
            break;
        case Step::Up:
            result = mView.MouseUp(step.x, step.y, step.modifiers);
            break;
        case Step::DoubleClick:
            result = mView.MouseLDoubleClick(step.x, step.y, step.modifiers);
            break;
        case Step::RightDown:
            result = mView.MouseRDown(step.x, step.y, step.modifiers);
            break;
        case Step::SetTool:
            mView.mToolMode = int(step.x);
            break;
        }
        mView.mInvalObjects.clear();
        return result;
    }

    // What the step expected and did not get.
    QStringList mismatches(const Step& step, int result) const
    {
        // Collects every difference instead of stopping at the first, so one failure message shows
        // the whole state the step got wrong.
        QStringList out;
        if (step.result && *step.result != result)
            out << QStringLiteral("result %1, expected %2").arg(hex(result), hex(*step.result));
        // Takes the expectation as an optional so that an unstated one passes without a word.
        const auto compare = [&out](const char* what, std::optional<int> expected, int actual) {
            if (expected && *expected != actual)
                out << QStringLiteral("%1 %2, expected %3")
                           .arg(QLatin1String(what))
                           .arg(actual)
                           .arg(*expected);
        };
        compare("operation", step.operation, mView.mOperation);
        compare("tool", step.tool, mView.mToolMode);
        compare("dot", step.dot, mView.mCurrentDot);
        compare("components", step.components, int(mView.GetCurrentComponents().size()));
        // Names are compared in the order the view holds them, so {"A", "B"} does not match {"B",
        // "A"}. Two selected components added by the gesture read as {"new", "new"}.
        if (step.selection) {
            QStringList selection;
            for (const CFTComponent* component : mView.mSelection)
                selection << nameOf(component);
            if (selection != *step.selection)
                out << QStringLiteral("selection {%1}, expected {%2}")
                           .arg(selection.join(QLatin1String(", ")),
                                step.selection->join(QLatin1String(", ")));
        }
        for (const auto& [name, expected] : step.geometry) {
            const CFTComponent* c = named(name);
            // Reported here and skipped, because the geometry below reads through the pointer.
            if (!c) {
                out << QStringLiteral("no component %1").arg(name);
                continue;
            }
            const QRectF actual(c->GetOriginX(), c->GetOriginY(), c->GetSizeX(), c->GetSizeY());
            if (!near(actual.x(), expected.x(), step.tolerance) ||
                !near(actual.y(), expected.y(), step.tolerance) ||
                !near(actual.width(), expected.width(), step.tolerance) ||
                !near(actual.height(), expected.height(), step.tolerance))
                out << QStringLiteral("%1 at %2, expected %3").arg(name, rect(actual), rect(expected));
        }
        for (const auto& [name, expected] : step.types)
            if (const CFTComponent* c = named(name); !c || c->getType() != expected)
                out << QStringLiteral("%1 of type %2, expected %3")
                           .arg(name)
                           .arg(c ? c->getType() : -1)
                           .arg(expected);
        // The cast gives null both for a component not found and for one that is no linked text;
        // either is reported with -1 frames.
        for (const auto& [name, expected] : step.frames)
            if (const auto* text = dynamic_cast<const CFTTextExt*>(named(name));
                !text || text->blockCount() != expected)
                out << QStringLiteral("%1 has %2 frames, expected %3")
                           .arg(name)
                           .arg(text ? text->blockCount() : -1)
                           .arg(expected);
        for (const auto& [name, expected] : step.selectedFrames) {
            const auto* text = dynamic_cast<const CFTTextExt*>(named(name));
            // With -1 standing for "no linked text", an expectation of 0 selected frames still
            // fails when the component is missing.
            const int n = text ? int(text->getSelectedBlocks().size()) : -1;
            if (n != expected)
                out << QStringLiteral("%1 has %2 selected frames, expected %3")
                           .arg(name)
                           .arg(n)
                           .arg(expected);
        }
        // Angles have a fixed tolerance of 1e-6 radians; within() widens the geometry check alone.
        for (const auto& [name, expected] : step.angles)
            if (const CFTComponent* c = named(name); !c || !near(c->GetAngle(), expected, 1e-6))
                out << QStringLiteral("%1 turned %2, expected %3")
                           .arg(name)
                           .arg(c ? c->GetAngle() : 0)
                           .arg(expected);
        for (const auto& [name, expected] : step.texts) {
            const QString actual = shownText(named(name));
            if (actual != expected)
                out << QStringLiteral("%1 shows \"%2\", expected \"%3\"").arg(name, actual, expected);
        }
        // Positions must match exactly and in the view's order, with no tolerance. An empty
        // expected list states that there are no guidelines.
        if (step.guides) {
            QList<double> positions;
            for (const CFTLayoutGuideline* guideline : mView.GetLayoutGuidelines())
                positions << guideline->getPosition();
            if (positions != *step.guides) {
                QStringList at;
                for (double position : positions)
                    at << QString::number(position);
                out << QStringLiteral("guidelines at {%1}").arg(at.join(QLatin1String(", ")));
            }
        }
        checkLine(out, "vertical", step.vertical, mView.mVerticalSnapShown, mView.mVerticalSnapX,
                  mView.mVerticalSnapTop, mView.mVerticalSnapBottom);
        checkLine(out, "horizontal", step.horizontal, mView.mHorizontalSnapShown, mView.mHorizontalSnapY,
                  mView.mHorizontalSnapLeft, mView.mHorizontalSnapRight);
        return out;
    }

private:
    // Kinds whose construction already takes the full rectangle return early; the rest share the
    // SetOrigin and SetSize calls at the end. A kind that matches no name, like "shape" itself,
    // becomes a filled shape.
    CFTComponent* make(const Part& part)
    {
        const QRectF& r = part.rect;
        if (part.kind == QLatin1String("text") || part.kind == QLatin1String("words")) {
            auto* text = new CFTAText(r.x(), r.y(), r.width(), r.height(), mElement->getDefaultText());
            if (part.kind == QLatin1String("words"))
                text->GetText()->setString(CDDString(QStringLiteral("Hi")), nullptr);
            return text;
        }
        if (part.kind == QLatin1String("linked")) {
            auto* text = new CFTTextExt;
            text->InitWithOneTextBlockHavingOrigin(
                {.x = r.x(), .y = r.y(), .width = r.width(), .height = r.height()});
            // Leaves the frame unselected, so a linked text starts with selected frames only if
            // the scene lists it in selected.
            text->deselectAll();
            return text;
        }
        if (part.kind == QLatin1String("panel"))
            return new PanelStandIn(r);
        if (part.kind == QLatin1String("table"))
            return new CFTTable(r.x(), r.y(), r.width(), r.height(), 2, 2, mElement->getDefaultBox());
        CFTComponent* component = nullptr;
        if (part.kind == QLatin1String("picture"))
            component = new CFTPicture;
        else if (part.kind == QLatin1String("smart"))
            component = new CFTSmartField(r.x(), r.y(), mElement->getDefaultText(),
                                          textCategory(CFTSmartField::kPageNumber));
        else
            component =
                new CFTFilledBasicShape(r.x(), r.y(), r.width(), r.height(), mElement->getDefaultBox());
        // "pictureshape" was built by the shape branch above and differs from "shape" just in this
        // filling.
        if (part.kind == QLatin1String("pictureshape"))
            component->SetFillingType(fillType(1));
        component->SetOrigin(r.x(), r.y());
        component->SetSize(r.width(), r.height());
        return component;
    }

    // Its text; an empty address field shows its label.
    static QString shownText(CFTComponent* component)
    {
        // A component that is missing and one that has no text both read as an empty string.
        if (!component || !component->GetText())
            return {};
        const QString text = component->GetText()->getString().string();
        if (const auto* field = dynamic_cast<const CFTAAddressText*>(component); field && text.isEmpty())
            return field->getLabel()->getString().string();
        return text;
    }

    // A scene component, or "new": the topmost one the gesture added.
    CFTComponent* named(const QString& name) const
    {
        // Scene parts come first and straight from the map, so they are found even when they are
        // not among the view's current components.
        if (const auto it = mParts.find(name); it != mParts.end())
            return it->second;
        // Walked from the back because the last entry lies on top: if a gesture adds two
        // components, "new" means the later one in the list. Other unknown names end in null,
        // which the callers in mismatches() handle.
        const std::vector<CFTComponent*>& list = mView.GetCurrentComponents();
        for (auto it = list.rbegin(); it != list.rend(); ++it)
            if (nameOf(*it) == name)
                return *it;
        return nullptr;
    }

    QString nameOf(const CFTComponent* component) const
    {
        const auto it = mNames.find(component);
        return it == mNames.end() ? QStringLiteral("new") : it->second;
    }

    static void checkLine(QStringList& out, const char* what, const std::optional<SnapLine>& expected,
                          bool shown, float position, float from, float to)
    {
        // No expectation means no check, whether or not a line is shown.
        if (!expected)
            return;
        // Must come before the comparison below, where a NaN position would fail every near() and
        // report a hidden line as wrong.
        if (std::isnan(expected->position)) {
            if (shown)
                out << QStringLiteral("%1 snap line shown at %2").arg(QLatin1String(what)).arg(position);
            return;
        }
        // The line has to be visible and agree in position and both ends within 0.01. After
        // vline(50, 0, 50), a line at 50.005 from 0 to 50 passes, while one from 0 to 60 is
        // reported.
        if (!shown || !near(position, expected->position, 0.01) || !near(from, expected->from, 0.01) ||
            !near(to, expected->to, 0.01))
            out << QStringLiteral("%1 snap line %2 at %3 from %4 to %5, expected at %6 from %7 to %8")
                       .arg(QLatin1String(what), QLatin1String(shown ? "shown" : "hidden"))
                       .arg(position)
                       .arg(from)
                       .arg(to)
                       .arg(expected->position)
                       .arg(expected->from)
                       .arg(expected->to);
    }

    // Declared ahead of the view that points to it, so it is built first and destroyed last.
    CFTDocumentController mController;
    CFTCDDocument* mElement = nullptr; // owned by the controller
    CFTCDView mView;
    std::map<const CFTComponent*, QString> mNames;
    std::map<QString, CFTComponent*> mParts; // found wherever they lie
};

} // namespace

Step down(double x, double y, int modifiers)
{
    return event(Step::Down, x, y, modifiers);
}
Step move(double x, double y, int modifiers)
{
    return event(Step::Move, x, y, modifiers);
}
Step up(double x, double y, int modifiers)
{
    return event(Step::Up, x, y, modifiers);
}
Step doubleClick(double x, double y, int modifiers)
{
    return event(Step::DoubleClick, x, y, modifiers);
}
Step rightDown(double x, double y, int modifiers)
{
    return event(Step::RightDown, x, y, modifiers);
}
Step useTool(int tool)
{
    // The tool number travels in x; Stage::send() casts it back to int.
    return event(Step::SetTool, tool, 0, 0);
}

QString play(const Scene& scene, const QList<Step>& steps)
{
    // A new stage for each call keeps one gesture from seeing what another left behind.
    Stage stage(scene);
    for (qsizetype i = 0; i < steps.size(); ++i) {
        const Step& step = steps[i];
        const int result = stage.send(step);
        const QStringList wrong = stage.mismatches(step, result);
        // Stops at the first failing step, since later ones would start from a state that is
        // already off. Steps are counted from 1, as in "step 2, move (72, 20): result 0x1,
        // expected 0x41". The last two texts go into a single arg() call, so a percent sign in a
        // component's text is not taken for a placeholder.
        if (!wrong.isEmpty())
            return QStringLiteral("step %1, %2: %3")
                .arg(i + 1)
                .arg(describe(step), wrong.join(QLatin1String("; ")));
    }
    return {};
}

} // namespace gesture
