/*
 * Builds the application's menus from one table and refills the parts that change while it runs.
 * The constructor calls build, which makes the menus, submenus and items and ties each item to a
 * selector through ActionRouter; makeMenuBar then puts the same menus into a window's bar, so a
 * later change shows in all bars. The fill methods find their menu through a tag or through the
 * selector of an item it holds, take out the old entries and add new ones. finishLaunching removes
 * and renames items by tag, so it works on the built menus.
 */
#include "app/MainMenu.h"

#include "kernel/catalogues/CCDDesignElementFormat.h"
#include "platform/NotificationCenter.h"
#include "platform/Strings.h"
#include "platform/picture/Image.h"
#include "platform/picture/PictureWork.h"
#include "platform/ui/ActionRouter.h"
#include "views/InterfaceImages.h"

#include <QDirIterator>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>

#include <algorithm>
#include <map>
#include <memory>

namespace sw {

namespace {

// One row per item. A row whose menu is empty starts a top-level menu; a row
// without a selector whose title names a later row's menu is a submenu; a
// title of "-" is a separator.
struct MenuRow
{
    // Matched against the untranslated title; Design Element#350 picks the submenu with tag 350
    // over the top-level menu of the same title.
    const char* menu;
    const char* title; // key in the strings table
    const char* selector;
    int tag;
    const char* shortcut; // QKeySequence portable text
};

// Rows are read from top to bottom and give the order on screen, so a menu's own row has to stand
// above the rows that name it. The methods below depend on some values here: tags 250, 351 and 352
// for the submenus they fill, 403 to 410 for the items changed at launch, and the selectors
// clearRecentDocuments: and arrangeInFront: for the two menus found by content. A new title for a
// menu has to be entered in the first column of its children too.
constexpr MenuRow kMenuTable[] = {
    {"", "File", nullptr, 0, nullptr},
    {"File", "New", "newDocument:", 0, "Ctrl+N"},
    {"File", "New from Assistant...", "runWizard:", 0, "Ctrl+Shift+N"},
    {"File", "Open...", "openDocument:", 0, "Ctrl+O"},
    {"File", "Open Recent", nullptr, 0, nullptr},
    {"Open Recent", "Clear Menu", "clearRecentDocuments:", 0, nullptr},
    {"File", "-", nullptr, 0, nullptr},
    {"File", "Close", "performClose:", 0, "Ctrl+W"},
    {"File", "Save", "saveDocument:", 0, "Ctrl+S"},
    {"File", "Save As...", "saveDocumentAs:", 0, "Ctrl+Shift+S"},
    {"File", "Save as Template...", "saveDocumentAsTemplate:", 0, nullptr},
    {"File", "Save as Collage...", "saveDocumentAsCollage:", 0, nullptr},
    {"File", "Export...", "saveDocumentTo:", 0, "Ctrl+E"},
    {"File", "Revert to Saved", "revertDocumentToSaved:", 0, nullptr},
    {"File", "-", nullptr, 0, nullptr},
    {"File", "Import Music...", "importMusic:", 0, nullptr},
    {"File", "Import Photos...", "importPhoto:", 0, nullptr},
    {"File", "Import Video...", "importVideo:", 0, nullptr},
    {"File", "Import Data...", "importData:", 0, nullptr},
    {"File", "-", nullptr, 0, nullptr},
    {"File", "Page Setup...", "runPageLayout:", 0, "Ctrl+Shift+P"},
    {"File", "Print...", "printDocument:", 0, "Ctrl+P"},
    {"File", "-", nullptr, 0, nullptr},
    {"File", "Quit", "terminate:", 406, "Ctrl+Q"},

    {"", "Edit", nullptr, 0, nullptr},
    {"Edit", "Undo", "undo:", 0, "Ctrl+Z"},
    {"Edit", "Redo", "redo:", 0, "Ctrl+Shift+Z"},
    {"Edit", "-", nullptr, 0, nullptr},
    {"Edit", "Cut", "cut:", 0, "Ctrl+X"},
    {"Edit", "Copy", "copy:", 0, "Ctrl+C"},
    {"Edit", "Paste", "paste:", 0, "Ctrl+V"},
    {"Edit", "Paste as Plain Text", "pasteAsPlainText:", 0, "Ctrl+Shift+V"},
    {"Edit", "Duplicate", "duplicate:", 0, "Ctrl+D"},
    {"Edit", "Delete", "delete:", 123, "Del"},
    {"Edit", "Select All", "selectAll:", 0, "Ctrl+A"},
    {"Edit", "-", nullptr, 0, nullptr},
    {"Edit", "Preferences...", "showMainPropertiesWindow:", 0, "Ctrl+,"},

    {"", "View", nullptr, 0, nullptr},
    {"View", "Zoom In", "zoomIn:", 0, "Ctrl++"},
    {"View", "Zoom Out", "zoomOut:", 0, "Ctrl+-"},
    {"View", "Actual Size", "setZoom100:", 0, "Ctrl+0"},
    {"View", "Zoom to Fit", "zoomFit:", 0, "Ctrl+9"},
    {"View", "Zoom", nullptr, 0, nullptr},
    {"Zoom", "Fit Width", "setZoom:", 1, nullptr},
    {"Zoom", "Fit Height", "setZoom:", 2, nullptr},
    {"Zoom", "Fit Page", "setZoom:", 3, nullptr},
    {"Zoom", "-", nullptr, 0, nullptr},
    {"Zoom", "50%", "setZoom:", 0, nullptr},
    {"Zoom", "75%", "setZoom:", 0, nullptr},
    {"Zoom", "100%", "setZoom:", 0, nullptr},
    {"Zoom", "125%", "setZoom:", 0, nullptr},
    {"Zoom", "150%", "setZoom:", 0, nullptr},
    {"Zoom", "200%", "setZoom:", 0, nullptr},
    {"Zoom", "300%", "setZoom:", 0, nullptr},
    {"Zoom", "400%", "setZoom:", 0, nullptr},
    {"View", "-", nullptr, 0, nullptr},
    {"View", "Show Rulers", "showRuler:", 0, "Ctrl+R"},
    {"View", "Show Margins", "showMargins:", 0, nullptr},
    {"View", "Show Object Borders", "setDrawObjectBorders:", 0, nullptr},
    {"View", "Show Guides, Margins and Object Borders", "showGuidesAndMarginsAndObjectBorders:", 0, nullptr},
    {"View", "Show Guideline Areas", "showGuidelineAreas:", 0, nullptr},
    {"View", "EDIT_BACKGROUND", "editBackground:", 0, nullptr},
    {"View", "-", nullptr, 0, nullptr},
    // Ctrl+I is Italic, as in every Linux text program.
    {"View", "Show Properties", "showPropertiesWindow:", 0, "Ctrl+Shift+I"},
    {"View", "Inspector", nullptr, 0, nullptr},
    {"Inspector", "Design Element", "inspectorTabChange:", 0, nullptr},
    {"Inspector", "Geometry", "inspectorTabChange:", 1, nullptr},
    {"Inspector", "Fill & Shadow", "inspectorTabChange:", 2, nullptr},
    {"Inspector", "Image", "inspectorTabChange:", 3, nullptr},
    {"Inspector", "Text", "inspectorTabChange:", 4, nullptr},
    {"Inspector", "Alignment", "inspectorTabChange:", 5, nullptr},
    {"View", "Show Colors", "orderFrontColorPanel:", 0, "Ctrl+Shift+C"},
    {"View", "Show Fonts", "orderFrontFontPanel:", 0, "Ctrl+T"},

    {"", "Object", nullptr, 200, nullptr},
    {"Object", "Insert Text", "createTextExt:", 0, nullptr},
    {"Object", "Insert Circle Text", "createCircleText:", 0, nullptr},
    {"Object", "Insert Smart Field", "insertSmartField:", 0, nullptr},
    {"Object", "Edit Smart Field...", "openSmartFieldEditor:", 200, nullptr},
    {"Object", "-", nullptr, 0, nullptr},
    {"Object", "Insert Image...", "insertImage:", 0, nullptr},
    {"Object", "Replace Image...", "replaceImage:", 0, nullptr},
    {"Object", "Replace Image from Photo Library...", "replaceImageiPhoto:", 0, nullptr},
    {"Object", "Edit Image...", "openImageEditorDialog:", 0, nullptr},
    {"Object", "Tile Image", "tileImage:", 0, nullptr},
    {"Object", "Replaceable Image", "flipReplaceableFlagOfSelected:", 0, nullptr},
    {"Object", "Background", nullptr, 210, nullptr},
    {"Background", "Insert Background...", "insertBackground:", 0, nullptr},
    {"Background", "Change Background...", "changeBackground:", 0, nullptr},
    {"Background", "Remove Background", "removeBackground:", 0, nullptr},
    {"Background", "-", nullptr, 0, nullptr},
    {"Background", "Insert Random Background", "insertRandomBackground:", 0, nullptr},
    {"Background", "Generated Background", nullptr, 212, nullptr},
    {"Object", "-", nullptr, 0, nullptr},
    {"Object", "Shapes", nullptr, 250, nullptr},
    {"Object", "Replace Shape...", "replaceBasicShape:", 0, nullptr},
    {"Object", "-", nullptr, 0, nullptr},
    {"Object", "Tools", nullptr, 0, nullptr},
    {"Tools", "Select", "selectMode:", 0, nullptr},
    {"Tools", "Text", "textExtMode:", 0, nullptr},
    {"Tools", "Linked Text", "textExtNextMode:", 0, nullptr},
    {"Tools", "Previous Linked Text", "textExtPrevMode:", 0, nullptr},
    {"Tools", "Circle Text", "circleTextMode:", 0, nullptr},
    {"Tools", "Smart Field", "smartFieldMode:", 0, nullptr},
    {"Tools", "Data Field", "fieldMode:", 0, nullptr},
    {"Tools", "Separator", "separatorMode:", 0, nullptr},
    {"Tools", "Rotate", "rotationMode:", 0, nullptr},

    {"", "Arrange", nullptr, 0, nullptr},
    {"Arrange", "Bring to Front", "orderFront:", 0, "Ctrl+Shift+]"},
    {"Arrange", "Bring Forward", "stepFront:", 0, "Ctrl+]"},
    {"Arrange", "Send Backward", "stepBack:", 0, "Ctrl+["},
    {"Arrange", "Send to Back", "orderBack:", 0, "Ctrl+Shift+["},
    {"Arrange", "-", nullptr, 0, nullptr},
    {"Arrange", "SEND_TO_BACKGROUND", "sendToBackground:", 0, nullptr},
    {"Arrange", "-", nullptr, 0, nullptr},
    {"Arrange", "Align", nullptr, 0, nullptr},
    {"Align", "Left Edges", "alignComponentsLeft:", 0, nullptr},
    {"Align", "Horizontal Centers", "alignComponentsCenterHorizontally:", 0, nullptr},
    {"Align", "Right Edges", "alignComponentsRight:", 0, nullptr},
    {"Align", "-", nullptr, 0, nullptr},
    {"Align", "Top Edges", "alignComponentsTop:", 0, nullptr},
    {"Align", "Vertical Centers", "alignComponentsCenterVertically:", 0, nullptr},
    {"Align", "Bottom Edges", "alignComponentsBottom:", 0, nullptr},
    {"Align", "-", nullptr, 0, nullptr},
    {"Align", "Horizontally to Design Element Center", "alignComponentsToDocumentCenter:", 0, nullptr},
    {"Align", "Vertically to Design Element Center", "alignComponentsToDocumentCenter:", 101, nullptr},
    {"Arrange", "Distribute", nullptr, 0, nullptr},
    {"Distribute", "Horizontal Spacing", "distributeComponentsSpacingHorizontally:", 0, nullptr},
    {"Distribute", "Vertical Spacing", "distributeComponentsSpacingVertically:", 0, nullptr},
    {"Distribute", "Horizontal Centers", "distributeComponentsCenterHorizontally:", 0, nullptr},
    {"Distribute", "Vertical Centers", "distributeComponentsCenterVertically:", 0, nullptr},
    {"Distribute", "-", nullptr, 0, nullptr},
    {"Distribute", "Same Distance from Disc Center", "distributeCircleAlignMiddleButton:", 0, nullptr},
    {"Distribute", "Equal Angles around Disc Center", "distributeCircleSpacingButton:", 0, nullptr},

    {"", "Format", nullptr, 0, nullptr},
    {"Format", "Font", nullptr, 0, nullptr},
    {"Font", "Show Fonts", "orderFrontFontPanel:", 0, nullptr},
    {"Font", "-", nullptr, 0, nullptr},
    {"Font", "Bigger", "increaseFontSize:", 0, "Ctrl+>"},
    {"Font", "Smaller", "decreaseFontSize:", 0, "Ctrl+<"},
    {"Font", "-", nullptr, 0, nullptr},
    // The tags are the font manager's trait masks.
    {"Font", "Bold", "addFontTrait:", 2, "Ctrl+B"},
    {"Font", "Italic", "addFontTrait:", 1, "Ctrl+I"},
    {"Font", "UNDERLINE", "underline:", 0, "Ctrl+U"},
    {"Font", "OUTLINE", "outline:", 0, nullptr},
    {"Font", "-", nullptr, 0, nullptr},
    {"Font", "TIGHTEN_KERNING", "tightenKerning:", 0, nullptr},
    {"Font", "LOOSEN_KERNING", "loosenKerning:", 0, nullptr},
    {"Font", "Turn Off Kerning", "turnOffKerning:", 0, nullptr},
    {"Font", "Use Standard Ligatures", "useStandardLigatures:", 0, nullptr},
    {"Font", "Use All Ligatures", "useAllLigatures:", 0, nullptr},
    {"Font", "Turn Off Ligatures", "turnOffLigatures:", 0, nullptr},
    {"Font", "RAISE_BASELINE", "raiseBaseline:", 0, nullptr},
    {"Font", "LOWER_BASELINE", "lowerBaseline:", 0, nullptr},
    {"Font", "-", nullptr, 0, nullptr},
    {"Font", "Capitalize", "capitalizeSelection:", 0, nullptr},
    {"Format", "Text", nullptr, 0, nullptr},
    {"Text", "Align Left", "alignLeft:", 0, nullptr},
    {"Text", "Center", "alignCenter:", 0, nullptr},
    {"Text", "Justify", "alignJustify:", 0, nullptr},
    {"Text", "Align Right", "alignRight:", 0, nullptr},
    {"Text", "-", nullptr, 0, nullptr},
    {"Text", "HYPHENATION", "hyphenation:", 0, nullptr},
    {"Format", "-", nullptr, 0, nullptr},
    {"Format", "Default Shadow", "setDefaultShadowFromMenu:", 0, nullptr},

    {"", "Design Element", nullptr, 300, nullptr},
    {"Design Element", "Design Element", nullptr, 350, nullptr},
    {"Design Element#350", "Add Design Element", nullptr, 351, nullptr},
    {"Design Element#350", "Change Design Element Type", nullptr, 352, nullptr},
    {"Design Element", "-", nullptr, 0, nullptr},
    {"Design Element", "Delete Design Element", "deleteDesignElement:", 0, nullptr},
    {"Design Element", "-", nullptr, 0, nullptr},
    {"Design Element", "Custom Paper...", "customPaperDialog:", 0, nullptr},
    {"Design Element", "Calibrate Printer...", "calibratePrinter:", 0, nullptr},

    {"", "Window", nullptr, 0, nullptr},
    {"Window", "Minimize", "performMiniaturize:", 0, "Ctrl+M"},
    {"Window", "Zoom", "performZoom:", 0, nullptr},
    {"Window", "-", nullptr, 0, nullptr},
    {"Window", "Bring All to Front", "arrangeInFront:", 0, nullptr},

    {"", "Help", nullptr, 400, nullptr},
    {"Help", "Sleevewright Help", "showHelp:", 407, "F1"},
    {"Help", "Release Notes", "showReleaseNotes:", 408, nullptr},
    {"Help", "Sleevewright Support", "showSupport:", 410, nullptr},
    {"Help", "-", nullptr, 0, nullptr},
    {"Help", "Sleevewright Home Page", "manufacturerHomePage:", 0, nullptr},
    {"Help", "Useful Resources", "gotoUsefulResources:", 0, nullptr},
    {"Help", "Vellumgate Home Page", "gotoFacetforge:", 0, nullptr},
    {"Help", "Check for Updates...", "checkForUpdates:", 0, nullptr},
    {"Help", "Buy Paper...", "buyPaper:", 0, nullptr},
    {"Help", "Send Feedback...", "sendFeedBack:", 0, nullptr},
    {"Help", "-", nullptr, 0, nullptr},
    {"Help", "Register Sleevewright...", "registerApplication:", 403, nullptr},
    {"Help", "About Sleevewright", "aboutWindow:", 404, nullptr},
};

// The design-element types of the add and change menus; 0 a separator.
constexpr int kDesignElementTypes[] = {3,  4,  5,  6,  7,  8,  9,  16, 17, 18, 0,  3, 10, 11,
                                       12, 13, 19, 20, 21, 0,  22, 23, 24, 0,  25, 0, 14, 15,
                                       26, 27, 28, 0,  29, 30, 31, 32, 33, 34, 35, 0};

// Holds the tag on the QAction itself, for a menu on its menuAction, so that one search covers
// items and menus.
const char* const kTagProperty = "swMenuTag";
// Marks the Window menu's items for the open document windows.
const char* const kWindowItemProperty = "swWindowItem";

int tagOf(const QAction* action)
{
    // An action without the property, such as a separator, gives an invalid variant and so 0.
    return action->property(kTagProperty).toInt();
}

// Goes depth first and tests a menu before its contents; the first match wins. Small tags repeat:
// 3 is Fit Page under Zoom, an Inspector tab and a design-element type, and a search from the top
// stops at Fit Page. Tag 200 likewise answers with the Object menu and not with the item inside
// it.
QAction* findTagged(const QList<QAction*>& actions, int tag)
{
    for (QAction* action : actions) {
        if (tagOf(action) == tag)
            return action;
        if (QMenu* menu = action->menu()) {
            if (QAction* found = findTagged(menu->actions(), tag))
                return found;
        }
    }
    return nullptr;
}

// Deletes just the actions whose parent is the menu. A submenu's action belongs to the submenu, so
// it is taken out but lives on. The loop walks a copy of the list, since removeAction changes the
// menu's own.
void clear(QMenu* menu)
{
    const auto actions = menu->actions();
    for (QAction* action : actions) {
        menu->removeAction(action);
        if (action->parent() == menu)
            delete action;
    }
}

// The shapes menu's items name their shape's file here until its icon is drawn.
constexpr const char* kShapeFileProperty = "swShapeFile";
// Set once the menu has its icon handlers, so that a second fill does not attach them again.
constexpr const char* kShapeIconsHookedProperty = "swShapeIconsHooked";
const QSizeF kShapeIconPoints(16, 16);

// The shapes' pictures are read beside the window: each item takes its icon once its shape's has come.
void drawShapeIcons(QMenu* shapes, std::map<QString, std::shared_ptr<Image>>& reading)
{
    for (QAction* action : shapes->actions()) {
        const QString file = action->property(kShapeFileProperty).toString();
        if (file.isEmpty() || !action->icon().isNull())
            continue;
        // The map keeps an entry for a file while it is being read, so a second call in that time
        // finds it and starts no other read.
        auto found = reading.find(file);
        if (found == reading.end())
            found = reading.emplace(file, Image::fromFile(file)).first;
        // A shape file that does not read stays without an icon, and is not read again.
        const std::shared_ptr<Image>& picture = found->second;
        if (!picture || !picture->decided())
            continue;
        action->setIcon(InterfaceImages::icon(*picture, kShapeIconPoints));
        // Goes last, because picture is a reference into the entry being erased.
        reading.erase(file);
    }
}

} // namespace

MainMenu::MainMenu(QObject* parent) : QObject(parent)
{
    build();
}

MainMenu::~MainMenu()
{
    // The top-level menus are made without a parent, and a QMenuBar does not take over a menu
    // added to it, so they are deleted here. Submenus go with the menu whose addMenu made them.
    qDeleteAll(m_menus);
}

void MainMenu::build()
{
    // Menus by the name rows use for them: a title, or title#tag where two share a title.
    QHash<QString, QMenu*> byName;
    for (const MenuRow& row : kMenuTable) {
        const QString menuName = QString::fromLatin1(row.menu);
        const QString title = QString::fromLatin1(row.title);
        if (menuName.isEmpty()) {
            auto* menu = new QMenu(swTr(title));
            // An item greyed out may say why in its tool tip.
            menu->setToolTipsVisible(true);
            menu->menuAction()->setProperty(kTagProperty, row.tag);
            ActionRouter::attachMenu(menu);
            m_menus.append(menu);
            byName.insert(title, menu);
            continue;
        }
        // A name not yet entered gives null: a row above its menu's row, or a misspelt name, stops
        // at the assert in a debug build.
        QMenu* parent = byName.value(menuName);
        Q_ASSERT(parent);
        if (title == QLatin1String("-")) {
            parent->addSeparator();
        } else if (!row.selector) {
            // Shapes and Generated Background have no rows of their own, so they start as empty
            // submenus.
            QMenu* submenu = parent->addMenu(swTr(title));
            submenu->setToolTipsVisible(true);
            submenu->menuAction()->setProperty(kTagProperty, row.tag);
            ActionRouter::attachMenu(submenu);
            // The second use of a title gets the tag added: the top-level Design Element menu is
            // already entered, so the submenu with tag 350 becomes Design Element#350. Without
            // this the insert would replace the first entry, and later rows meant for the
            // top-level menu would land in the submenu.
            byName.insert(byName.contains(title) ? title + QLatin1Char('#') + QString::number(row.tag)
                                                 : title,
                          submenu);
        } else {
            QAction* action =
                ActionRouter::makeAction(swTr(title), QString::fromLatin1(row.selector), row.tag, parent);
            // The tag goes in twice, to the router with the action and as the property that item
            // searches.
            action->setProperty(kTagProperty, row.tag);
            if (row.shortcut) {
                action->setShortcut(QKeySequence(QString::fromLatin1(row.shortcut)));
                // As the platform's main menu: its keys work while a panel is key, too.
                action->setShortcutContext(Qt::ApplicationShortcut);
            }
            if (QLatin1String(row.selector) == QLatin1String("terminate:"))
                action->setMenuRole(QAction::QuitRole);
            parent->addAction(action);
        }
    }
}

// The bar belongs to the window but the menus stay with this object, so deleting a window takes
// its bar and leaves them alone.
QMenuBar* MainMenu::makeMenuBar(QWidget* window) const
{
    auto* bar = new QMenuBar(window);
    for (QMenu* menu : m_menus)
        bar->addMenu(menu);
    return bar;
}

// Starts from the menus' own actions, not their contents, so a top-level tag such as 300 can be
// found as well as an item's.
QAction* MainMenu::item(int tag) const
{
    QList<QAction*> top;
    for (QMenu* menu : m_menus)
        top.append(menu->menuAction());
    return findTagged(top, tag);
}

QMenu* MainMenu::submenu(int tag) const
{
    QAction* found = item(tag);
    return found ? found->menu() : nullptr;
}

// Walks the folder and its subfolders and gives paths that begin with the folder. The order
// compares character codes, so Zigzag comes before arrow in the same folder. Hidden files count,
// and a missing folder gives an empty list.
QStringList MainMenu::shapeFiles(const QString& folder)
{
    QStringList files;
    // isDir follows a link, so the folder itself may be one even though links inside it are left
    // out.
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        return files;
    // The iterator follows no symbolic link into a folder; linked files are left out too.
    QDirIterator it(folder, QDir::Files | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo info(it.next());
        if (info.isSymLink() || !sw::Image::hasReadableFileType(info.filePath()))
            continue;
        files.append(info.filePath());
    }
    // Directory order is whatever the file system gives: sort for a stable menu.
    std::sort(files.begin(), files.end());
    return files;
}

void MainMenu::fillShapesMenu(const QString& folder)
{
    QMenu* shapes = submenu(250);
    if (!shapes)
        return;
    clear(shapes);
    const QStringList files = shapeFiles(folder);
    for (const QString& file : files) {
        const QString shapeName = QFileInfo(file).completeBaseName();
        QAction* action = ActionRouter::makeAction(swTr(shapeName),
                                                   QStringLiteral("replaceBasicShapeWithMenu:"), 0, shapes);
        // The title may be translated, so the file's own base name travels with the action.
        ActionRouter::setRepresentedObject(action, QVariantMap{{QStringLiteral("shapeName"), shapeName}});
        action->setProperty(kShapeFileProperty, file);
        shapes->addAction(action);
    }
    // Each item shows its shape, read when the menu first opens (reading every shape's file at start-up
    // would slow each launch) and drawn as it comes.
    if (!shapes->property(kShapeIconsHookedProperty).toBool()) {
        shapes->setProperty(kShapeIconsHookedProperty, true);
        // Shared by both handlers below and kept alive by them, since it has to outlast this call
        // and remember the reads between openings.
        auto reading = std::make_shared<std::map<QString, std::shared_ptr<Image>>>();
        connect(shapes, &QMenu::aboutToShow, shapes, [shapes, reading] { drawShapeIcons(shapes, *reading); });
        NotificationCenter::defaultCenter().addObserver(
            shapes, QString::fromLatin1(PictureWork::kPictureArrived), nullptr,
            [shapes, reading](const Notification&) {
                // Null entries are files that failed, so this asks whether a read is still open.
                // Before the first opening the map is empty, so a picture arriving for some other
                // part of the program does not start reading the shapes.
                if (std::ranges::any_of(*reading, [](const auto& shape) { return shape.second != nullptr; }))
                    drawShapeIcons(shapes, *reading);
            });
    }
}

// Fills either submenu; just the selector differs. An item carries its type as the tag, and a 0 in
// the list gives a separator. Type 3 stands in two groups and so appears twice, and the closing 0
// sets the last group off from the two entries added at the end.
void MainMenu::fillDesignElements(QMenu* menu, const QString& selector)
{
    clear(menu);
    for (int type : kDesignElementTypes) {
        if (type == 0) {
            menu->addSeparator();
            continue;
        }
        QAction* action = ActionRouter::makeAction(
            CCDDesignElementFormat::designElementUserName(type, QString()), selector, type, menu);
        action->setProperty(kTagProperty, type);
        menu->addAction(action);
    }
    // Negative tags cannot be mistaken for a type, as the types in the list run from 3 to 35.
    const std::pair<const char*, int> custom[] = {{"Custom Design Element...", -1},
                                                  {"Design Element From Paper...", -2}};
    for (const auto& [title, tag] : custom) {
        QAction* action = ActionRouter::makeAction(swTr(title), selector, tag, menu);
        action->setProperty(kTagProperty, tag);
        menu->addAction(action);
    }
}

// The two submenus are looked up separately, so a missing one does not keep the other from being
// filled. The tags of the new items end at 35, so they do not get in the way of finding 351 and
// 352 on a later call.
void MainMenu::fillDesignElementsMenu()
{
    QMenu* add = submenu(351);
    QMenu* change = submenu(352);
    if (add)
        fillDesignElements(add, QStringLiteral("addPage:"));
    if (change)
        fillDesignElements(change, QStringLiteral("changePage:"));
}

// Open Recent has tag 0 and cannot be told apart by tag, so its Clear Menu item serves as the
// mark.
QMenu* MainMenu::recentDocumentsMenu() const
{
    return menuHolding(QStringLiteral("clearRecentDocuments:"));
}

// Searches level by level: the top-level menus first, with submenus added to the end of the list
// as they are met. The answer is the menu that holds the item directly, so clearRecentDocuments:
// gives Open Recent and not File.
QMenu* MainMenu::menuHolding(const QString& selector) const
{
    QList<QMenu*> pending = m_menus;
    while (!pending.isEmpty()) {
        QMenu* menu = pending.takeFirst();
        const auto actions = menu->actions();
        for (QAction* action : actions) {
            if (ActionRouter::selector(action) == selector)
                return menu;
            if (action->menu())
                pending.append(action->menu());
        }
    }
    return nullptr;
}

// Replaces everything but the clear item, which has to stay because the menu is found by it. Two
// paths give first, second, separator, Clear Menu, in the order passed in; an empty list leaves
// Clear Menu alone, without a separator.
void MainMenu::fillRecentDocumentsMenu(const QStringList& paths)
{
    QMenu* recent = recentDocumentsMenu();
    if (!recent)
        return;
    QAction* clearItem = nullptr;
    const auto actions = recent->actions();
    for (QAction* action : actions) {
        if (ActionRouter::selector(action) == QLatin1String("clearRecentDocuments:")) {
            clearItem = action;
            continue;
        }
        // Old entries leave the menu at once but are deleted later, since a refill can run while
        // one of them is still handling its click.
        recent->removeAction(action);
        if (action->parent() == recent)
            action->deleteLater();
    }
    QList<QAction*> items;
    for (const QString& path : paths) {
        QAction* action = ActionRouter::makeAction(QFileInfo(path).fileName(),
                                                   QStringLiteral("openRecentDocument:"), 0, recent);
        ActionRouter::setRepresentedObject(action, path);
        // Titles show the file name only, so the path tells apart two files of one name in
        // different folders.
        action->setToolTip(path);
        items.append(action);
    }
    if (!items.isEmpty()) {
        auto* separator = new QAction(recent);
        separator->setSeparator(true);
        items.append(separator);
    }
    recent->insertActions(clearItem, items);
}

// Looks each tag up in the whole menu tree. 405 and 409 have no row in the table, so item gives
// null and nothing happens for them. A second call changes nothing: the removed items are no
// longer found, and the titles are set to the same text again.
void MainMenu::finishLaunching()
{
    // Where a Linux desktop keeps them: no application menu, so the items the launch
    // edits are found wherever they stand (Quit in File, About and Register in Help).
    for (int tag : {403, 408, 409, 410}) {
        if (QAction* action = item(tag)) {
            // Taken out of its menu first, so that a search for the tag fails at once and not only
            // after the deferred deletion.
            if (auto* holder = qobject_cast<QMenu*>(action->parent()))
                holder->removeAction(action);
            action->deleteLater();
        }
    }
    const std::pair<int, const char*> titles[] = {{404, "About Sleevewright Solo"},
                                                  {405, "Hide Sleevewright Solo"},
                                                  {406, "Quit Sleevewright Solo"},
                                                  {407, "Sleevewright Solo Help"}};
    for (const auto& [tag, title] : titles) {
        if (QAction* action = item(tag))
            ActionRouter::setTitle(action, swTr(title));
    }
}

// The Window menu has tag 0 in the table, so its Bring All to Front item marks it; without that
// item no windows are listed.
QMenu* MainMenu::windowsMenu() const
{
    return menuHolding(QStringLiteral("arrangeInFront:"));
}

// Lists the windows below the fixed items, in the order given, with the active one ticked; a null
// active leaves all unticked.
void MainMenu::fillWindowsMenu(const QList<QWidget*>& windows, const QWidget* active)
{
    QMenu* menu = windowsMenu();
    if (!menu)
        return;
    const auto actions = menu->actions();
    for (QAction* action : actions) {
        // The mark is on the separator as well as on the window items, so both go and the table's
        // own items stay.
        if (action->property(kWindowItemProperty).toBool()) {
            menu->removeAction(action);
            action->deleteLater();
        }
    }
    // Returning here avoids a separator with nothing below it.
    if (windows.isEmpty())
        return;
    auto* separator = menu->addSeparator();
    separator->setProperty(kWindowItemProperty, true);
    for (QWidget* window : windows) {
        QString title = window->windowTitle();
        // [*] is Qt's placeholder for the modified mark, and windowTitle returns it as written:
        // Cover[*] is listed as Cover.
        title.remove(QStringLiteral("[*]"));
        QAction* action = ActionRouter::makeAction(title, QStringLiteral("makeKeyAndOrderFront:"), 0, menu);
        action->setProperty(kWindowItemProperty, true);
        ActionRouter::setRepresentedObject(action, QVariant::fromValue<QObject*>(window));
        // Comes before setState, as a QAction that is not checkable cannot be shown as checked.
        action->setCheckable(true);
        ActionRouter::setState(action, window == active ? ActionRouter::OnState : ActionRouter::OffState);
        menu->addAction(action);
    }
}

} // namespace sw
