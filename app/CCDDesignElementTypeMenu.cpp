/*
 * Builds the nested type menu and carries out what its items ask. Items carry a tag and a
 * selector; a triggered one comes back through addPage or changePage to pageCommand, which decides
 * by the tag alone. A type from 0 up becomes a format handed to the canvas, -1 opens the custom
 * element sheet and -2 runs the paper chooser. The chooser is shared, so a type picked directly is
 * passed on to it as well.
 */
#include "app/CCDDesignElementTypeMenu.h"

#include "app/CustomElementSheet.h"
#include "app/PaperChooserHook.h"
#include "canvas/CCDPageCommandTarget.h"
#include "document/CCDDocument.h"
#include "foundation/CAEnvironment.h"
#include "kernel/catalogues/CCDCustomElement.h"
#include "kernel/catalogues/CCDCustomElementList.h"
#include "kernel/catalogues/CCDDesignElementFormat.h"
#include "kernel/catalogues/CCDLabelFormat.h"
#include "kernel/catalogues/CCDPaperFormat.h"
#include "kernel/catalogues/CCDPaperFormats.h"
#include "kernel/document/CFTCDDocument.h"
#include "kernel/document/CFTCDDocumentController.h"
#include "platform/Strings.h"
#include "platform/ui/ActionRouter.h"
#include "views/InterfaceImages.h"

#include <QMenu>
#include <QToolButton>

using sw::ActionRouter;

namespace CCDDesignElementTypeMenu {
namespace {

const QString kIndent = QStringLiteral("       ");

// The type's user name without its first `cut` characters (the group's own words).
QString nameFrom(int type, int cut)
{
    return CCDDesignElementFormat::designElementUserName(type, QString()).mid(cut);
}

QAction* addItem(QMenu* menu, const QString& title, int tag, QObject* target, const QString& selector)
{
    QAction* item = ActionRouter::makeAction(title, selector, tag, menu);
    ActionRouter::setTarget(item, target);
    menu->addAction(item);
    return item;
}

// A header is an ordinary item with the selector but no target of its own; its tag -3 makes
// pageCommand ignore it should the command arrive.
void addHeader(QMenu* menu, const char* key, const QString& selector)
{
    addItem(menu, swTr(key), -3, nullptr, selector);
}

void addTypes(QMenu* menu, std::initializer_list<int> types, int cut, const QString& prefix, QObject* target,
              const QString& selector)
{
    for (int type : types)
        addItem(menu, prefix + nameFrom(type, cut), type, target, selector);
}

void addSubmenu(QMenu* menu, const QString& title, std::initializer_list<int> types, int cut, QObject* target,
                const QString& selector)
{
    // The submenu is a direct child of the menu, which is how updateCustomDesignList finds it when
    // it rebuilds.
    auto* submenu = new QMenu(title, menu);
    addTypes(submenu, types, cut, QString(), target, selector);
    menu->addMenu(submenu);
}

QString superJewelBox()
{
    return kIndent + swTr("Super Jewel Box");
}

void runCustomElementSheet(CCDPageCommandTarget& canvas)
{
    const CCDDocument* document = canvas.pageDocument();
    const CFTCDDocument* current = document ? document->ftDocument() : nullptr;
    // The sheet starts from the current element's format ID, or from an empty one when the canvas
    // has no document or no current element.
    CustomElementSheet::run(current ? current->format().formatID.string() : QString());
}

// Suggests a paper for the current element, lets the user pick a label in the chooser, then builds
// a format from that label and hands it to the canvas. It does nothing without a chooser or a
// current element.
void fromPaper(CCDPageCommandTarget& canvas, bool add)
{
    PaperChooserHook* chooser = PaperChooserHook::shared();
    const CCDDocument* document = canvas.pageDocument();
    const CFTCDDocument* current = document ? document->ftDocument() : nullptr;
    if (!chooser || !current)
        return;
    // The papers already used by the document's elements, in element order and with repeats, help
    // to pick the suggestion; elements without a paper are left out.
    QStringList ids;
    for (unsigned i = 0; i < document->designElementsCount(); ++i) {
        const CFTCDDocument* element = document->designByIndex(i);
        if (element && !element->format().paperFormatName.string().isEmpty())
            ids.append(element->format().paperFormatName.string());
    }
    const CFTCDDocumentController* list = document->ftDocumentController();
    const int type = int(current->getDocumentType());
    const auto paper = CAEnvironment::paperFormatWithDesignElementType(
        type, current->format().paperFormatName.string(), ids,
        list ? list->m_preferredPaperID.string() : QString(), 0);
    // The chooser is shared, so its mode and current format are set anew before each run of the
    // sheet.
    chooser->setSelectable(true);
    chooser->setAddElements(add);
    chooser->setCurrentFormat(paper ? paper->idString() : QString(), type);
    const int result = chooser->runSheet(canvas.pageWindow());
    const CCDLabelFormat* label = chooser->getSelectedLabel();
    const std::shared_ptr<const CCDPaperFormat> paperFormat = chooser->getSelectedFormat();
    if (!label || !paperFormat)
        return;
    // The label's type and name first look up a format, which then serves as the template for the
    // one built from the label itself.
    const auto templ = CCDDesignElementFormat::designElementFormat(label->labelType(), label->name());
    const auto format = CCDDesignElementFormat::designElementFormatWithLabelFormat(label, templ.get());
    if (!format)
        return;
    // The button pressed decides, not the add argument, which only told the chooser what to offer.
    // Other results change nothing.
    if (result == PaperChooserHook::ReplaceElement) {
        canvas.changeDesignElementFormat(format.get(), paperFormat->idString());
    } else if (result == PaperChooserHook::AddElement) {
        canvas.addDesignElementWithFormat(format.get(), paperFormat);
    }
}

void pageCommand(const QAction* item, CCDPageCommandTarget& canvas, bool add)
{
    if (!item)
        return;
    const int type = ActionRouter::tag(item);
    if (type >= 0) {
        const QVariant name = ActionRouter::representedObject(item);
        // A represented name wins over the shown text. Custom elements all share tag 36, so only
        // that name tells them apart; built-in items carry none and are looked up by their title.
        const auto format = CCDDesignElementFormat::designElementFormat(
            type, name.typeId() == QMetaType::QString ? name.toString() : item->text());
        if (add)
            canvas.addDesignElementWithFormat(format.get(), nullptr);
        else
            canvas.changeDesignElementFormat(format.get(), QString());
        // Keeps the shared chooser on the type just used, with that type's paper, or an empty ID
        // when it has none.
        if (PaperChooserHook* chooser = PaperChooserHook::shared()) {
            const auto paper = CCDPaperFormats::getShared().paperFormatByDesignElementType(type);
            chooser->setCurrentFormat(paper ? paper->idString() : QString(), type);
        }
    } else if (type == -1) {
        runCustomElementSheet(canvas);
    } else if (type == -2) {
        fromPaper(canvas, add);
    }
    // Headers (-3) and any other negative tag: nothing.
}

} // namespace

void fillPopupWithElementTypes(QMenu* menu, QObject* target, const QString& selector)
{
    if (!menu)
        return;
    addHeader(menu, "CD:", selector);
    // Type 3 is listed under both CD and DVD with the same tag and title, so either item asks for
    // the same thing.
    addItem(menu, kIndent + swTr("Label/Disc"), 3, target, selector);
    // The cut drops leading characters of the user name that the group header already says: here
    // 3, for the DVD group 4. It has to match the wording of the names.
    addTypes(menu, {4, 5, 6, 7, 8, 9}, 3, kIndent, target, selector);
    addSubmenu(menu, superJewelBox(), {16, 17, 18}, 19, target, selector);

    addHeader(menu, "DVD:", selector);
    addItem(menu, kIndent + swTr("Label/Disc"), 3, target, selector);
    addTypes(menu, {10, 11, 12, 13}, 4, kIndent, target, selector);
    addSubmenu(menu, superJewelBox(), {19, 20, 21}, 20, target, selector);

    addHeader(menu, "LightScribe:", selector);
    addTypes(menu, {22, 23, 24}, 12, kIndent, target, selector);
    addHeader(menu, "Labelflash\u2122:", selector);
    addTypes(menu, {25}, 11, kIndent, target, selector);

    menu->addSeparator();
    addTypes(menu, {14, 15}, 0, QString(), target, selector);
    addSubmenu(menu, swTr("VHS"), {26, 27, 28}, 4, target, selector);
    addSubmenu(menu, swTr("Ruzid"), {29, 30, 31, 32, 33, 34, 35}, 6, target, selector);

    const CCDCustomElementList& custom = CCDCustomElementList::getShared();
    // Without custom elements the separator is left out too, so two separators never meet here.
    if (custom.count() > 0) {
        menu->addSeparator();
        for (const CCDCustomElement& element : custom.array()) {
            // The user's name shows as typed and finds the element again.
            QAction* item = addItem(menu, element.name(), 36, target, selector);
            ActionRouter::setRepresentedObject(item, element.name());
        }
    }
    menu->addSeparator();
    addItem(menu, swTr("Custom Design Element..."), -1, target, selector);
    addItem(menu, swTr("Design Element From Paper..."), -2, target, selector);
}

void updateCustomDesignList(QToolButton* pullDown, QObject* target)
{
    if (!pullDown)
        return;
    QMenu* menu = pullDown->menu();
    if (!menu) {
        menu = new QMenu(pullDown);
        pullDown->setMenu(menu);
    }
    menu->clear();
    // QMenu::clear removes the actions but leaves submenu objects alive as children, so without
    // this each rebuild would add another set. Only direct children are taken, since deleting one
    // also deletes whatever is nested in it.
    const auto submenus = menu->findChildren<QMenu*>(Qt::FindDirectChildrenOnly);
    qDeleteAll(submenus);
    pullDown->setPopupMode(QToolButton::InstantPopup);
    pullDown->setToolButtonStyle(Qt::ToolButtonIconOnly);
    pullDown->setIcon(sw::InterfaceImages::icon(QStringLiteral("page_add")));
    pullDown->setLayoutDirection(Qt::RightToLeft);
    fillPopupWithElementTypes(menu, target, QStringLiteral("addPage:"));
}

void addPage(const QAction* item, CCDPageCommandTarget& canvas)
{
    pageCommand(item, canvas, true);
}

void changePage(const QAction* item, CCDPageCommandTarget& canvas)
{
    pageCommand(item, canvas, false);
}

void designElementFromPaper(CCDPageCommandTarget& canvas, bool add)
{
    fromPaper(canvas, add);
}

} // namespace CCDDesignElementTypeMenu
