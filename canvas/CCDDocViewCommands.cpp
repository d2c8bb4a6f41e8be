// Menu validation of the canvas's actions and its small view commands.
#include "canvas/CCDDocView.h"

#include "canvas/CanvasRulerHost.h"
#include "document/CCDDocument.h"
#include "kernel/components/CFTComponent.h"
#include "kernel/document/CFTCDDocument.h"
#include "kernel/document/CFTCDDocumentController.h"
#include "kernel/view/CFTCDView.h"
#include "platform/Strings.h"
#include "platform/text/TextEditor.h"
#include "platform/text/TextTab.h"
#include "platform/ui/ActionRouter.h"
#include "text/CCDFontManager.h"
#include "views/CCRulerMarker.h"

#include <QAction>
#include <QSet>

#include <cmath>

namespace {

// Each of these needs only a non-empty selection. The names keep their trailing colon because
// validateMenuItem looks up the item's whole selector string in the set.
const QSet<QString>& selectionCommands()
{
    static const QSet<QString> names = {QStringLiteral("copy:"),      QStringLiteral("cut:"),
                                        QStringLiteral("duplicate:"), QStringLiteral("stepBack:"),
                                        QStringLiteral("stepFront:"), QStringLiteral("orderBack:"),
                                        QStringLiteral("orderFront:")};
    return names;
}

// Aligning and distributing relate components to each other, so validateMenuItem asks for at least
// two selected. Aligning to the document centre is not in this set, as it makes sense for a single
// component.
const QSet<QString>& arrangeCommands()
{
    static const QSet<QString> names = {QStringLiteral("alignComponentsLeft:"),
                                        QStringLiteral("alignComponentsCenter:"),
                                        QStringLiteral("alignComponentsRight:"),
                                        QStringLiteral("alignComponentsTop:"),
                                        QStringLiteral("alignComponentsBottom:"),
                                        QStringLiteral("alignComponentsCenterHorizontally:"),
                                        QStringLiteral("alignComponentsCenterVertically:"),
                                        QStringLiteral("distributeComponentsSpacingHorizontally:"),
                                        QStringLiteral("distributeComponentsSpacingVertically:"),
                                        QStringLiteral("distributeComponentsCenterHorizontally:"),
                                        QStringLiteral("distributeComponentsCenterVertically:"),
                                        QStringLiteral("distributeCircleAlignMiddleButton:"),
                                        QStringLiteral("distributeCircleSpacingButton:")};
    return names;
}

// These are enabled as soon as one selected component can change its text style, so a mixed
// selection of texts and pictures still qualifies.
const QSet<QString>& textStyleCommands()
{
    static const QSet<QString> names = {
        QStringLiteral("raiseBaseline:"),    QStringLiteral("lowerBaseline:"),
        QStringLiteral("loosenKerning:"),    QStringLiteral("tightenKerning:"),
        QStringLiteral("increaseFontSize:"), QStringLiteral("decreaseFontSize:"),
        QStringLiteral("outline:"),          QStringLiteral("underline:"),
        QStringLiteral("hyphenation:")};
    return names;
}

void setChecked(QAction* item, bool on)
{
    sw::ActionRouter::setState(item, on ? sw::ActionRouter::OnState : sw::ActionRouter::OffState);
}

// The zoom as a whole percentage, truncated; a factor within 1e-6 of a whole
// percent counts as that percent (in then out leaves 0.99999997, not 99 %).
int zoomPercent(double zoom)
{
    // A zoom of 0.99999997 rounds to 100 and lies 3e-8 from 1.00, so it gives 100. A zoom of 0.756
    // rounds to 76 but lies 0.004 away, so it falls through to the truncation and gives 75.
    const double nearest = std::round(zoom * 100);
    if (std::abs(zoom - nearest / 100) < 1e-6)
        return int(nearest);
    return int(std::trunc(zoom * 100));
}

} // namespace

// Returns whether the item is enabled and, on the way, sets its check mark, title or tool tip. The
// first matching test decides, so order matters: the tests on tags 123 and 200 apply whatever the
// selector is, and must stay below the zoom commands, which use the tag for their own purpose.
bool CCDDocView::validateMenuItem(QAction* item)
{
    const QString a = sw::ActionRouter::selector(item);
    const int t = sw::ActionRouter::tag(item);
    // Stands in for the selection when there is no view, so the tests below can ask for its size
    // without checking the view again. Calls to front() still need a size test before them.
    const std::vector<CFTComponent*> none;
    const std::vector<CFTComponent*>& selection = m_ftView ? m_ftView->mSelection : none;
    const double z = convertToPoint(1.0);
    const CFTCDDocumentController* controller = ftDocumentController();
    const CFTCDDocument* element = ftDocument();

    if (a == QLatin1String("setZoom:")) {
        // A tag of 0 marks a fixed percentage, recognised by the item's own text: at a zoom of
        // 0.75 the item reading "75%" is checked, but only while no fit mode is on (_fitSizeMode
        // is -1). Tags 1 and 2 stand for the fit modes of the same number, and tag 3 for mode 0.
        if (t == 0)
            setChecked(item, _fitSizeMode == -1 && item->text() == QStringLiteral("%1%").arg(zoomPercent(z)));
        else
            setChecked(item, (t == 1 && _fitSizeMode == 1) || (t == 2 && _fitSizeMode == 2) ||
                                 (t == 3 && _fitSizeMode == 0));
        return true;
    }
    // The comparisons with both limits are strict, so an item is already disabled when the zoom
    // sits exactly on its limit.
    if (a == QLatin1String("zoomIn:"))
        return z < kZoomInLimit;
    if (a == QLatin1String("zoomOut:"))
        return z > kZoomOutLimit;
    if (a == QLatin1String("zoomFit:")) {
        // Tags 1 and 2 are the fit mode itself; every other tag counts as mode 0. With
        // _fitSizeMode at -1 no such item is checked.
        setChecked(item, _fitSizeMode == (t == 1 || t == 2 ? t : 0));
        return true;
    }
    // An item with tag 123 is treated like the selection commands whatever its selector.
    if (selectionCommands().contains(a) || t == 123)
        return !selection.empty();
    if (arrangeCommands().contains(a))
        return selection.size() > 1;
    if (a == QLatin1String("alignComponentsToDocumentCenter:"))
        return !selection.empty();
    // Depends on the view's current component, not on the selection, so it can differ from the
    // selection tests around it.
    if (t == 200)
        return m_ftView && m_ftView->mCurrentComponent;
    // The size is tested first because front() on an empty vector is undefined.
    if (a == QLatin1String("openImageEditorDialog:"))
        return selection.size() == 1 && selection.front()->holdsPicture();
    // For an empty selection any_of gives false, so no separate test is needed.
    if (textStyleCommands().contains(a))
        return std::any_of(selection.begin(), selection.end(),
                           [](const CFTComponent* c) { return c->canChangeTextStyle(); });
    // A menu item names its shape; one that names none has nothing to put in.
    if (a == QLatin1String("replaceBasicShape:"))
        return sw::ActionRouter::representedObject(item).toMap().contains(QStringLiteral("shapeName"));
    // Only the photo library's grid names a photo; an item never does.
    if (a == QLatin1String("replaceImageiPhoto:"))
        return false;
    // The picture comes from the image view that sends it; an item has none to put behind the element.
    if (a == QLatin1String("changeBackground:")) {
        item->setToolTip(swTr("To choose a picture for the background, use Insert Background..."));
        return false;
    }
    if (a == QLatin1String("tileImage:"))
        return std::any_of(selection.begin(), selection.end(),
                           [](const CFTComponent* c) { return c->holdsPicture(); });
    if (a == QLatin1String("setDefaultShadowFromMenu:"))
        return !selection.empty();
    if (a == QLatin1String("sendToBackground:")) {
        if (selection.empty())
            return false;
        // The title names the opposite of the layer being edited: while the background is edited,
        // the item offers to send to the foreground.
        sw::ActionRouter::setTitle(item,
                                   swTr(editBackgroundMode() ? "SEND_TO_FOREGROUND" : "SEND_TO_BACKGROUND"));
        return true;
    }
    if (a == QLatin1String("showRuler:")) {
        // Having no ruler host counts as a hidden ruler, so the title then reads "Show Ruler".
        const CanvasRulerHost* host = rulerHost();
        sw::ActionRouter::setTitle(item, swTr(host && host->rulersVisible() ? "Hide Ruler" : "Show Ruler"));
        return true;
    }
    if (a == QLatin1String("changeRulerFromMenu:")) {
        const QVariantMap represented = sw::ActionRouter::representedObject(item).toMap();
        const auto entry = represented.constFind(QStringLiteral("NSRulerMarker"));
        // Without a marker entry in its represented object the item has no ruler to act on and is
        // disabled.
        if (entry == represented.constEnd())
            return false;
        // The ruler's marker; its represented object, once it has one, is its tab stop.
        const auto* marker = qobject_cast<const CCRulerMarker*>(entry->value<QObject*>());
        // A missing marker, or one that does not carry a tab stop yet, leaves the variant without
        // a TextTab. The item is then unchecked but stays enabled. Otherwise its tag is compared
        // with the number of the tab's type.
        const QVariant tab = marker ? marker->representedObject() : QVariant();
        setChecked(item, tab.canConvert<sw::TextTab>() && int(tab.value<sw::TextTab>().type()) == t);
        return true;
    }
    if (a == QLatin1String("showMargins:")) {
        // Without an element the type counts as 0. The range test relies on the LightScribe types
        // being numbered together, with Full lowest and Title highest; a type placed between them
        // would lose this command too. The guides agree with this: drawGuideLines draws none for
        // LightScribe surfaces.
        const int type = element ? element->getDocumentType() : 0;
        if (type >= kDocumentLightScribeFull && type <= kDocumentLightScribeTitle)
            return false;
        sw::ActionRouter::setTitle(
            item, swTr(controller && controller->m_bShowMargins ? "Hide Margins" : "Show Margins"));
        return true;
    }
    if (a == QLatin1String("setDrawObjectBorders:")) {
        sw::ActionRouter::setTitle(item, swTr(controller && controller->m_bShowObjectBorders
                                                  ? "Hide Object Borders"
                                                  : "Show Object Borders"));
        return true;
    }
    // The last design element cannot be deleted. deleteDesignElement makes the same test itself,
    // so it also holds when the command does not come from a menu.
    if (a == QLatin1String("deleteDesignElement:"))
        return m_Document && m_Document->designElementsCount() > 1;
    if (a == QLatin1String("calibratePrinter:")) {
        // Greyed out, the item says why in its title and, at length, in its tool tip.
        const QString paper = element ? element->format().paperFormatName.string() : QString();
        // Doubles as the result: an empty reason means enabled. It is set as the tool tip in every
        // case, which clears the reason left by an earlier validation. For the same cause each
        // branch sets the title anew.
        QString why;
        if (paper.isEmpty()) {
            sw::ActionRouter::setTitle(item, swTr("Calibrate Printer (choose a paper first)"));
            why = swTr("This design element has no paper yet: choose one with Paper... on the Design "
                       "Element page of the properties window, then calibrate the printer for it.");
        } else if (paper.startsWith(swTr("LightScribe"))) {
            sw::ActionRouter::setTitle(item, swTr("Calibrate Printer (not for LightScribe)"));
            why = swTr("A LightScribe label is burnt by the disc drive: there is no printer to calibrate.");
        } else {
            sw::ActionRouter::setTitle(item, swTr("Calibrate Printer..."));
        }
        item->setToolTip(why);
        return why.isEmpty();
    }
    if (a == QLatin1String("flipReplaceableFlagOfSelected:")) {
        if (selection.empty())
            return false;
        // A picture (the background picture is none) or a shape filled with one.
        CFTComponent* first = selection.front();
        if (first->getClassID() != ComponentClass::kPicture &&
            !(first->getClassID() == ComponentClass::kFilledBasicShape &&
              first->GetFillingType() == kPictureFill))
            return false;
        // Only the first selected component is looked at, so with several selected the check mark
        // tells nothing about the others.
        setChecked(item, first->isReplaceable());
        return true;
    }
    // A selector not named above is enabled by default, so a new command that needs a selection or
    // a document has to get its own test here.
    return true;
}

// ---- small commands

void CCDDocView::increaseFontSize(QObject*)
{
    // With absolute false the value is a difference: one size up from whatever size each text has.
    applyFontSize(1.0f, false);
}

void CCDDocView::decreaseFontSize(QObject*)
{
    applyFontSize(-1.0f, false);
}

void CCDDocView::setFontSizeOfSelection(float size)
{
    applyFontSize(size, true);
}

// Takes one of three routes. A text being edited comes first and is changed through its editor;
// otherwise the whole selection is set to the value (absolute) or changed by it (relative). With
// no text edited, a value of -1 and absolute false end in changeFontSizeOfSelection(-1). All
// routes finish with selectionChanged.
void CCDDocView::applyFontSize(float value, bool absolute)
{
    if (m_firstResponder) {
        // A text edited in place: its editor's selected characters, converted as the size
        // conversion converts them; the shared font manager stays the font panel's.
        CCDFontManager converter;
        converter.setConvertSize(true, absolute);
        converter.setFontSize(value);
        m_firstResponder->changeFont(converter);
    } else if (absolute) {
        m_editor->setFontSizeOfSelection(value);
    } else {
        m_editor->changeFontSizeOfSelection(value);
    }
    selectionChanged();
}

void CCDDocView::showGuidelineAreas(QObject*)
{
    // Changes no state of its own. repaint() paints at once, where update() would wait for the
    // event loop.
    repaint();
}

void CCDDocView::removeBackground(QObject*)
{
    // The command form with a sender only forwards to the overload without arguments, which does
    // the work.
    removeBackground();
}

void CCDDocView::pasteAsPlainText(QObject* sender)
{
    sw::ActionRouter::sendAction(QStringLiteral("paste:"), this, sender);
}
