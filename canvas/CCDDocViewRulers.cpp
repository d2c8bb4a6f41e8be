// The canvas as its rulers' client, the ruler commands, the layer switch and a
// design element for a custom label.
#include "canvas/CCDDocView.h"
#include "canvas/CanvasDialogs.h"

#include "canvas/CanvasRulerHost.h"
#include "document/CCDDocument.h"
#include "kernel/catalogues/CCDDesignElementFormat.h"
#include "kernel/catalogues/CCDLabelFormat.h"
#include "kernel/document/CFTCDDocument.h"
#include "platform/Defaults.h"
#include "platform/Strings.h"
#include "platform/UndoManager.h"
#include "platform/text/ParagraphStyle.h"
#include "platform/text/TextContainer.h"
#include "platform/text/TextEditor.h"
#include "platform/text/TextTab.h"
#include "platform/ui/ActionRouter.h"
#include "views/CCRulerMarker.h"
#include "views/CCRulerView.h"

#include <QAction>
#include <QPointer>
#include <QScrollArea>

#include <algorithm>

namespace {

// The defaults key under which showRuler stores the rulers' visibility after each switch.
const QString kRulersVisible = QStringLiteral("FTRulersVisible");

// What an indent marker stands for (its represented object); a tab stop's is its TextTab.
const QString kFirstLineIndent = QStringLiteral("firstLineHeadIndent");
const QString kHeadIndent = QStringLiteral("headIndent");
const QString kTailIndent = QStringLiteral("tailIndent");

// The width a line of text can use: the container's width less the padding at both ends, or 0
// without a container. A container 200 wide with padding 5 gives 190.
double containerWidth(const sw::TextEditor& editor)
{
    const sw::TextContainer* container = editor.textContainer();
    return container ? container->size().width() - 2 * container->lineFragmentPadding() : 0;
}

// The tail indent's place from the leading edge: 0 and less count from the trailing edge.
double tailLocation(const sw::ParagraphStyle& style, const sw::TextEditor& editor)
{
    // With a usable width of 190, a tail indent of 150 stays at 150, -20 lands at 170 and 0 lands
    // at 190, the trailing edge itself.
    return style.tailIndent() > 0 ? style.tailIndent() : containerWidth(editor) + style.tailIndent();
}

} // namespace

// ---- CCRulerClient

double CCDDocView::rulerScale(const CCRulerView&) const
{
    return m_zoom;
}

// The canvas and the ruler are separate widgets, so the origin goes through global coordinates to
// get from one to the other. The result is in the ruler's widget coordinates, which is why the
// vertical offset has to be multiplied by the zoom.
double CCDDocView::rulerZeroPosition(const CCRulerView& ruler) const
{
    // The element's origin as the ruler sees it: follows scrolling and the canvas's place.
    const QPointF origin = ruler.mapFromGlobal(mapToGlobal(QPointF(m_DocOriginX, m_DocOriginY)));
    // The horizontal zero stays at the element's origin even while a text is edited. The text's
    // own offset is added to the marker locations instead, through rulerTextOrigin.
    if (ruler.orientation() == Qt::Horizontal)
        return origin.x();
    // The vertical ruler measures the edited frame of a linked text from its top.
    return origin.y() + (m_rulerEditor ? m_rulerEditor->frame().y() * m_zoom : 0.0);
}

// ---- the edited text's paragraph on the ruler

double CCDDocView::rulerTextOrigin() const
{
    // The distance from the horizontal ruler's zero to the paragraph's zero, unzoomed: a frame at
    // x 30 with padding 5 gives 35. It is added when markers are made from a style and subtracted
    // when a marker's place is written back, so both directions must use this one value.
    const sw::TextContainer* container = m_rulerEditor ? m_rulerEditor->textContainer() : nullptr;
    return m_rulerEditor ? m_rulerEditor->frame().x() + (container ? container->lineFragmentPadding() : 0)
                         : 0;
}

// Builds the whole marker list anew from the paragraph at the selection. The handlers below call
// it after each change, so that the markers carry the values the paragraph now holds.
void CCDDocView::showRulerParagraph()
{
    CanvasRulerHost* host = rulerHost();
    CCRulerView* ruler = host ? host->textRuler() : nullptr;
    if (!ruler)
        return;
    QList<CCRulerMarker*> markers;
    if (m_rulerEditor) {
        const sw::ParagraphStyle style = m_rulerEditor->paragraphStyleAtSelection();
        const double origin = rulerTextOrigin();
        for (const sw::TextTab& tab : style.tabStops()) {
            auto* marker = new CCRulerMarker(ruler, origin + tab.location(),
                                             CCRulerView::imageForTab(tab.type()), QPointF(5, 0));
            // The marker keeps the tab stop itself, because moving or removing the marker later
            // needs the old stop to take it out of the paragraph.
            marker->setRepresentedObject(QVariant::fromValue(tab));
            markers.append(marker);
        }
        const std::pair<QString, double> indents[] = {{kFirstLineIndent, style.firstLineHeadIndent()},
                                                      {kHeadIndent, style.headIndent()},
                                                      {kTailIndent, tailLocation(style, *m_rulerEditor)}};
        for (const auto& [kind, location] : indents) {
            // The first line's marker stands above the others, which may share its place.
            auto* marker = new CCRulerMarker(ruler, origin + location, kind,
                                             QPointF(4.5, kind == kFirstLineIndent ? -6 : 0));
            marker->setRepresentedObject(kind);
            // A paragraph style has these three indents at all times, so their markers can be
            // moved but not taken off the ruler as a tab stop can.
            marker->setRemovable(false);
            markers.append(marker);
        }
    }
    // Without an edited text the list is empty, and setting it clears the markers of the last
    // paragraph.
    ruler->setMarkers(markers);
}

// Writes a dragged marker back into the paragraph. The represented object tells which value it
// stands for: a TextTab is a tab stop, one of the three strings an indent.
void CCDDocView::rulerDidMoveMarker(CCRulerView&, CCRulerMarker& marker)
{
    if (!m_rulerEditor)
        return;
    // From ruler to paragraph coordinates: a marker at 95 with the text origin at 35 means 60. A
    // marker dragged before the text's edge counts as 0.
    const double location = std::max(0.0, marker.markerLocation() - rulerTextOrigin());
    const QVariant represented = marker.representedObject();
    const double width = containerWidth(*m_rulerEditor);
    m_rulerEditor->changeParagraphStyle(
        [&](sw::ParagraphStyle& style) {
            if (represented.canConvert<sw::TextTab>()) {
                // A stop is moved by removing the old one and adding another of the same type and
                // options. The removal relies on the marker still holding the stop as the
                // paragraph has it.
                const sw::TextTab old = represented.value<sw::TextTab>();
                style.removeTabStop(old);
                style.addTabStop(sw::TextTab(old.type(), location, old.options()));
            } else if (represented == kFirstLineIndent) {
                style.setFirstLineHeadIndent(location);
            } else if (represented == kHeadIndent) {
                style.setHeadIndent(location);
            } else if (represented == kTailIndent) {
                // The indent is written in the form the paragraph used. With a usable width of
                // 190, a drop at 170 is stored as 170 if the indent was positive, and as -20 if it
                // was measured from the trailing edge.
                style.setTailIndent(style.tailIndent() > 0 ? location : location - width);
            }
        },
        swTr("CHANGE_RULER"), m_rulerEditor->rangeForMarkerMove());
    // The markers must be rebuilt here: the moved one still represents the old stop, and the next
    // drag would look for that in the paragraph.
    showRulerParagraph();
}

void CCDDocView::rulerDidRemoveMarker(CCRulerView&, CCRulerMarker& marker)
{
    // Indent markers represent strings, so the test below lets only tab stops through.
    const QVariant represented = marker.representedObject();
    if (!m_rulerEditor || !represented.canConvert<sw::TextTab>())
        return;
    m_rulerEditor->changeParagraphStyle(
        [&](sw::ParagraphStyle& style) { style.removeTabStop(represented.value<sw::TextTab>()); },
        swTr("CHANGE_RULER"), m_rulerEditor->rangeForParagraphAttributeChange());
    showRulerParagraph();
}

// A press on the text's ruler away from its markers: a left tab stop, placed where the button is
// released on the ruler.
void CCDDocView::rulerHandleMouseDown(CCRulerView& ruler, const QPointF& point)
{
    // Presses on other rulers, or without an edited text, are ignored, since a tab stop needs a
    // paragraph to belong to.
    CanvasRulerHost* host = rulerHost();
    if (!m_rulerEditor || !host || host->textRuler() != &ruler)
        return;
    const double location =
        ruler.locationForPosition(ruler.orientation() == Qt::Horizontal ? point.x() : point.y());
    auto* marker =
        new CCRulerMarker(&ruler, location, CCRulerView::imageForTab(sw::TextTab::Left), QPointF(5, 0));
    // This location is provisional. When the marker is added, rulerDidAddMarker takes only the
    // type from here and works out the location from where the marker then stands.
    marker->setRepresentedObject(
        QVariant::fromValue(sw::TextTab(sw::TextTab::Left, location - rulerTextOrigin())));
    ruler.trackMarker(marker);
}

void CCDDocView::rulerDidAddMarker(CCRulerView&, CCRulerMarker& marker)
{
    const QVariant represented = marker.representedObject();
    if (!m_rulerEditor || !represented.canConvert<sw::TextTab>())
        return;
    // The marker's final place decides, not the location in its represented tab, which may date
    // from before the drag.
    const sw::TextTab tab(represented.value<sw::TextTab>().type(),
                          std::max(0.0, marker.markerLocation() - rulerTextOrigin()));
    m_rulerEditor->changeParagraphStyle([&](sw::ParagraphStyle& style) { style.addTabStop(tab); },
                                        swTr("CHANGE_RULER"),
                                        m_rulerEditor->rangeForParagraphAttributeChange());
    showRulerParagraph();
}

// ---- ruler commands

QScrollArea* CCDDocView::scrollView() const
{
    return scrollArea();
}

void CCDDocView::showRuler(QObject*)
{
    CanvasRulerHost* host = rulerHost();
    if (!host)
        return;
    host->setRulersVisible(!host->rulersVisible());
    // The state is read back from the host after the switch, so the stored value is what the host
    // reports and not what was asked for.
    sw::Defaults::standard().setBool(host->rulersVisible(), kRulersVisible);
}

// The menu item carries its ruler and marker in a map and the tab type in its tag. If one of them
// is missing or has another class, nothing changes.
void CCDDocView::changeRulerFromMenu(QObject* sender)
{
    auto* item = qobject_cast<QAction*>(sender);
    if (!item)
        return;
    const QVariantMap info = sw::ActionRouter::representedObject(item).toMap();
    auto* ruler = qobject_cast<CCRulerView*>(info.value(QStringLiteral("NSRulerView")).value<QObject*>());
    auto* marker =
        qobject_cast<CCRulerMarker*>(info.value(QStringLiteral("NSRulerMarker")).value<QObject*>());
    const int type = sw::ActionRouter::tag(item);
    // The tag is cast to the tab type enum below, so values outside 0 to 3 are stopped first.
    if (!ruler || !marker || type < 0 || type > 3)
        return;
    // The tab stands where the marker was dropped, not at 0.
    const sw::TextTab tab(sw::TextTab::Type(type), marker->markerLocation());
    marker->setRepresentedObject(QVariant::fromValue(tab));
    // With this flag a second marker of the chosen type is put at the same place with the same
    // image offset. Passing it to rulerDidAddMarker stores it in the edited paragraph, with the
    // text origin subtracted there.
    if (info.value(QStringLiteral("FTAddNewMarker")).toBool()) {
        auto* added = new CCRulerMarker(ruler, marker->markerLocation(), CCRulerView::imageForTab(type),
                                        marker->imageOrigin());
        added->setRepresentedObject(QVariant::fromValue(tab));
        ruler->addMarker(added);
        // While a text is edited the new marker is a tab stop of its paragraph.
        rulerDidAddMarker(*ruler, *added);
    }
    ruler->update();
}

// A sender without the property reads as false and so switches the mode off, while a null sender
// leaves it alone.
void CCDDocView::editBack(QObject* sender)
{
    if (sender)
        setEditBackgroundMode(sender->property("editBackground").toBool());
}

// ---- a design element for a custom label

namespace {

// What the chooser ended with on Add: a design element of the chosen custom label.
void addCustomPaperElement(CCDDocView& canvas, const CCDLabelFormat* label, const CanvasDialogs::Paper& paper)
{
    if (!label || !paper)
        return;
    // The format registered for the label's type and name serves as the template from which the
    // label's own format is made. Both are owned here, so the canvas gets a pointer that is valid
    // only during the call.
    const std::unique_ptr<CCDDesignElementFormat> templ =
        CCDDesignElementFormat::designElementFormat(label->labelType(), label->name());
    const std::unique_ptr<CCDDesignElementFormat> format =
        CCDDesignElementFormat::designElementFormatWithLabelFormat(label, templ.get());
    if (!format)
        return;
    canvas.addDesignElementWithFormat(format.get(), paper);
}

} // namespace

void CCDDocView::customPaperDialog(QObject*)
{
    const CanvasDialogs& dialogs = CanvasDialogs::installed();
    if (!dialogs.chooseCustomPaper)
        return;
    // The chooser may answer after the canvas is gone. The QPointer is null by then, and the
    // answer is dropped.
    dialogs.chooseCustomPaper(window(), [canvas = QPointer<CCDDocView>(this)](const CCDLabelFormat* label,
                                                                              CanvasDialogs::Paper paper) {
        if (canvas)
            addCustomPaperElement(*canvas, label, paper);
    });
}
