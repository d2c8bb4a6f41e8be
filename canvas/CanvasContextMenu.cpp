/*
 * Builds the canvas's right-click menu from constant tables of title, selector and tag. The make
 * method picks the tables that suit the selection, and the add helper turns each row into a
 * separator or an action aimed at the canvas. The edit rows are added even for an empty selection;
 * ordering and alignment need at least one selected component. The menu is a snapshot, so a later
 * change of selection does not alter its items.
 */
#include "canvas/CanvasContextMenu.h"

#include "base/KernelTypes.h"
#include "canvas/CCDDocView.h"
#include "kernel/components/CFTComponent.h"
#include "kernel/view/CFTCDView.h"
#include "platform/Strings.h"
#include "platform/ui/ActionRouter.h"

#include <QMenu>

#include <algorithm>

namespace {

struct Item
{
    const char* title; // key in the strings table; "-" a separator
    const char* selector;
    int tag;
};

constexpr Item kEditItems[] = {{"Cut", "cut:", 0},
                               {"Copy", "copy:", 0},
                               {"Paste", "paste:", 0},
                               {"Duplicate", "duplicate:", 0},
                               {"Delete", "delete:", 123}};

constexpr Item kOrderItems[] = {{"Bring to Front", "orderFront:", 0},
                                {"Bring Forward", "stepFront:", 0},
                                {"Send Backward", "stepBack:", 0},
                                {"Send to Back", "orderBack:", 0},
                                {"-", nullptr, 0},
                                {"SEND_TO_BACKGROUND", "sendToBackground:", 0}};

// The last two rows share a selector, so only the tag, 0 or 101, tells the receiver which centring
// was chosen.
constexpr Item kAlignItems[] = {
    {"Left Edges", "alignComponentsLeft:", 0},
    {"Horizontal Centers", "alignComponentsCenterHorizontally:", 0},
    {"Right Edges", "alignComponentsRight:", 0},
    {"-", nullptr, 0},
    {"Top Edges", "alignComponentsTop:", 0},
    {"Vertical Centers", "alignComponentsCenterVertically:", 0},
    {"Bottom Edges", "alignComponentsBottom:", 0},
    {"-", nullptr, 0},
    {"Horizontally to Design Element Center", "alignComponentsToDocumentCenter:", 0},
    {"Vertically to Design Element Center", "alignComponentsToDocumentCenter:", 101}};

constexpr Item kPictureItems[] = {{"Edit Image...", "openImageEditorDialog:", 0}};

constexpr Item kTextItems[] = {{"Bigger", "increaseFontSize:", 0},
                               {"Smaller", "decreaseFontSize:", 0},
                               {"UNDERLINE", "underline:", 0},
                               {"OUTLINE", "outline:", 0}};

template <size_t N> void add(QMenu* menu, const Item (&items)[N], CCDDocView* canvas)
{
    for (const Item& item : items) {
        // The null selector marks a separator, not the "-" title, so a row without a selector
        // never becomes an action.
        if (!item.selector) {
            menu->addSeparator();
            continue;
        }
        QAction* action = sw::ActionRouter::makeAction(swTr(item.title), QString::fromLatin1(item.selector),
                                                       item.tag, menu);
        sw::ActionRouter::setTarget(action, canvas);
        menu->addAction(action);
    }
}

} // namespace

QMenu* CanvasContextMenu::make(CCDDocView* canvas)
{
    // The canvas is the Qt parent, so a menu that nobody has deleted goes with the canvas.
    auto* menu = new QMenu(canvas);
    const std::vector<CFTComponent*> none;
    // Without a view the empty vector stands in, so the tests below need no null check and only
    // the edit items are added.
    const std::vector<CFTComponent*>& selection = canvas->ftView() ? canvas->ftView()->mSelection : none;
    add(menu, kEditItems, canvas);
    if (!selection.empty()) {
        menu->addSeparator();
        add(menu, kOrderItems, canvas);
        QMenu* align = menu->addMenu(swTr("Align"));
        add(align, kAlignItems, canvas);
        sw::ActionRouter::attachMenu(align);
    }
    // The size is tested first because front() on an empty vector is undefined; two selected
    // pictures get no picture item.
    if (selection.size() == 1 && selection.front()->holdsPicture()) {
        menu->addSeparator();
        add(menu, kPictureItems, canvas);
    }
    // One match is enough: if one of three selected components can change its text style, the text
    // items appear.
    if (std::any_of(selection.begin(), selection.end(),
                    [](const CFTComponent* c) { return c->canChangeTextStyle(); })) {
        menu->addSeparator();
        add(menu, kTextItems, canvas);
    }
    sw::ActionRouter::attachMenu(menu);
    return menu;
}
