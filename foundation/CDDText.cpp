// CDDText: lifecycle, reading, measuring, setting characters and drawing. The
// restyling operations are in CDDTextAttributes.cpp, the circle in CircleTextDrawing.cpp.
#include "foundation/CDDText.h"

#include "foundation/CDDColor.h"
#include "foundation/CDDDrawer.h"
#include "foundation/CDDPen.h"
#include "foundation/PainterTurns.h"
#include "platform/Log.h"
#include "platform/text/Font.h"
#include "platform/text/LayoutManager.h"
#include "platform/text/ParagraphStyle.h"
#include "platform/text/TextMeasurement.h"
#include "platform/text/TextStorage.h"
#include "text/CCFieldEditor.h"
#include "text/CCLayoutManager.h"
#include "text/CCTextTagAttribute.h"
#include "text/CCircleTextContainer.h"
#include "text/SystemAttributeName.h"

#include <QMap>
#include <QPainter>
#include <QPainterPath>

namespace {

// Applied before the extra point is added, so an empty text measures 3 + 1 = 4 wide.
constexpr double kMinimumWidth = 3.0;
constexpr double kNoMetricsLineHeight = 15.0;
const QString kDefaultAttributesKey = QStringLiteral("Default Attributes Key");

// Widens a container to the unlimited side for a measurement and gives it its
// size back afterwards.
class WidenedContainer
{
public:
    // The size is recorded even when widen is false, so the destructor can set it back without
    // knowing which case it was.
    explicit WidenedContainer(sw::TextContainer& container, bool widen = true)
        : m_container(container), m_size(container.size())
    {
        if (widen)
            m_container.setSize(QSizeF(CDDText::kContainerSide, CDDText::kContainerSide));
    }
    ~WidenedContainer() { m_container.setSize(m_size); }

private:
    // A reference, so the container must outlive this guard.
    sw::TextContainer& m_container;
    QSizeF m_size;
};

// Returns a copy the caller may change; plain text comes back without attributes.
sw::AttributedString attributedOf(const CDDString& string)
{
    if (const auto& attributed = string.attributedString())
        return *attributed;
    return sw::AttributedString(string.string());
}

} // namespace

// Lifecycle ----------------------------------------------------------------------

CDDText::CDDText(bool circle)
    : mContents(std::make_shared<sw::TextStorage>()),
      mDefText(std::make_shared<sw::TextStorage>(sw::AttributedString(QStringLiteral("M")))),
      mSpacingLayoutManager(std::make_unique<CCLayoutManager>()),
      mSpacingTextContainer(std::make_unique<sw::TextContainer>(QSizeF(kContainerSide, kContainerSide))),
      mLayoutManager(std::make_unique<CCLayoutManager>()), m_bIsCircleText(circle)
{
    // Without padding the used width of the metrics line is that of its characters alone;
    // getDefXSpacing takes the frame's padding off itself.
    mSpacingTextContainer->setLineFragmentPadding(0);
    mSpacingLayoutManager->setTextStorage(mDefText);
    mSpacingLayoutManager->addTextContainer(mSpacingTextContainer.get());

    const QSizeF side(kContainerSide, kContainerSide);
    // The container's kind is fixed here for the life of the object; the layout manager then works
    // with either through the same interface.
    if (circle)
        mContainer = std::make_unique<CCircleTextContainer>(side);
    else
        mContainer = std::make_unique<sw::TextContainer>(side);
    mContainer->setLineFragmentPadding(kFramePadding);
    mLayoutManager->setTextStorage(mContents);
    mLayoutManager->addTextContainer(mContainer.get());
}

CDDText::~CDDText()
{
    // The editor is shared by all simple texts, so it has to let go of this one before the members
    // are destroyed.
    endEditing();
    // The storage is held by a shared pointer and may outlive this object, so it must not keep a
    // delegate from here.
    mContents->setDelegate(nullptr);
}

// Reading ------------------------------------------------------------------------

CDDString CDDText::getString() const
{
    return CDDString(mContents->string());
}

CDDString CDDText::getAttributedString() const
{
    return CDDString(sw::AttributedString(*mContents));
}

bool CDDText::isEmpty() const
{
    return mContents->isEmpty();
}

sw::TextAttributes CDDText::GetFontAttr(bool* mixed) const
{
    if (mContents->isEmpty()) {
        if (mixed)
            *mixed = false;
        return mDefText->attributesAt(0);
    }
    sw::TextRange run;
    sw::TextAttributes attributes = mContents->attributesAt(0, &run);
    // With three bold characters followed by two plain ones the first run ends at 3, which is less
    // than 5, so the text is mixed.
    if (mixed)
        *mixed = run.end() < mContents->length();
    return attributes;
}

sw::Font CDDText::GetFont(bool* mixed) const
{
    const sw::TextStorage& text = mContents->isEmpty() ? *mDefText : *mContents;
    sw::TextRange run;
    const QVariant font = text.attributeAt(sw::AttributeName::Font, 0, &run);
    // Looks at font runs alone, so a change of colour within one font is not mixed. For an empty
    // text the run belongs to the metrics text and says nothing about the contents, hence the
    // extra check.
    if (mixed)
        *mixed = !mContents->isEmpty() && run.end() < mContents->length();
    return font.value<sw::Font>();
}

bool CDDText::IsEqualFontAttr(const sw::TextAttributes& attributes) const
{
    if (mContents->isEmpty())
        return false;
    sw::TextRange run;
    // The attributes are read on the left of && because that call fills run, which the right side
    // needs. An empty text equals no look, not even that of its metrics text.
    return mContents->attributesAt(0, &run) == attributes && run.length == mContents->length();
}

bool CDDText::IsEqualFont(const sw::Font& font) const
{
    if (mContents->isEmpty())
        return false;
    sw::TextRange run;
    const QVariant first = mContents->attributeAt(sw::AttributeName::Font, 0, &run);
    return run.length == mContents->length() && first.isValid() && first.value<sw::Font>() == font;
}

void CDDText::getTextColor(CDDColor& color) const
{
    const sw::TextStorage& text = mContents->isEmpty() ? *mDefText : *mContents;
    const sw::TextRange selection = editingSelection();
    // A non-empty selection moves the reading point to its start; a bare caret or an empty text
    // reads from 0.
    const int index = !mContents->isEmpty() && !selection.isEmpty() ? selection.location : 0;
    const auto foreground = text.attributesAt(index).foregroundColor();
    color = foreground ? CDDColor(*foreground) : CDDColor(0, 0, 0, 1);
}

double CDDText::GetParagraphSpacing(paragraphSpacingType type) const
{
    // Outside an edit the first paragraph speaks for the whole text.
    if (!m_bIsEditing)
        return paragraphSpacingAt(*mContents, type);
    if (mContents->isEmpty())
        return 0;
    // The selection's paragraph; the first when the selection lies past the end.
    int index = editingSelection().location;
    if (index >= mContents->length())
        index = 0;
    // One character is enough, because paragraphSpacingAt reads the style at position 0 of what it
    // is given.
    return paragraphSpacingAt(mContents->substring(sw::TextRange(index, 1)), type);
}

// Only the style at the start counts; later paragraphs may differ. Empty text and text without a
// paragraph style both give 0.
double CDDText::paragraphSpacingAt(const sw::AttributedString& text, paragraphSpacingType type)
{
    if (text.isEmpty())
        return 0;
    const auto style = text.attributesAt(0).paragraphStyle();
    if (!style)
        return 0;
    switch (type) {
    case kSpacingLine:
        return style->lineSpacing();
    case kSpacingBeforeParagraph:
        return style->paragraphSpacingBefore();
    case kSpacingAfterParagraph:
        return style->paragraphSpacing();
    }
    // Reached only by a value outside the enumeration.
    return 0;
}

double CDDText::GetSpacingCharacter() const
{
    if (mContents->isEmpty())
        return 0;
    // A caret behind the last character reads that character: with five characters and the caret
    // at 5, index 4 is used. GetParagraphSpacing goes back to the first character in that case.
    const int index = m_bIsEditing ? qMin(editingSelection().location, mContents->length() - 1) : 0;
    return mContents->attributesAt(index).number(sw::AttributeName::Kern);
}

// Measuring ----------------------------------------------------------------------

double CDDText::getContSizeX()
{
    const WidenedContainer widened(*mContainer);
    return widenedWidth();
}

// Call it only while a WidenedContainer is alive. In a container of the frame's width the lines
// would be wrapped and the result would be the width of the wrapped text.
double CDDText::widenedWidth()
{
    double width = 0;
    for (const sw::LineFragment& line : mLayoutManager->lineFragments(mContainer.get()))
        width = qMax(width, line.usedRect.width());
    // A widest line of 50.2 gives 51.2, and one of 1.5 is first raised to 3 and gives 4.
    return qMax(width, kMinimumWidth) + 1.0;
}

QSizeF CDDText::getContSize()
{
    // Each widening and narrowing lays the text out afresh: the two sizes
    // share one.
    if (mContents->isEmpty())
        return QSizeF(getContSizeX(), getContSizeY());
    const WidenedContainer widened(*mContainer);
    return QSizeF(
        widenedWidth(),
        mLayoutManager->boundingRectForCharacterRange(sw::TextRange(0, mContents->length()), mContainer.get())
            .height());
}

double CDDText::getContSizeY()
{
    // Empty contents have no line of their own to measure, so the metrics text lends its line
    // height.
    if (mContents->isEmpty()) {
        const WidenedContainer widened(*mSpacingTextContainer);
        return mSpacingLayoutManager
            ->boundingRectForCharacterRange(sw::TextRange(0, 0), mSpacingTextContainer.get())
            .height();
    }
    const WidenedContainer widened(*mContainer);
    return mLayoutManager
        ->boundingRectForCharacterRange(sw::TextRange(0, mContents->length()), mContainer.get())
        .height();
}

double CDDText::getContOffsetX() const
{
    return mContainer->lineFragmentPadding();
}

double CDDText::getDefXSpacing()
{
    const QList<sw::LineFragment> lines = mSpacingLayoutManager->lineFragments(mSpacingTextContainer.get());
    const double width = lines.isEmpty() ? 0 : lines.first().usedRect.width();
    // The frame's padding is 1 on each side, so an "M" 12 wide gives 12 - 2 = 10.
    return width - 2 * mContainer->lineFragmentPadding();
}

double CDDText::getSpaceXSpacing(const char* s) const
{
    sw::TextAttributes attributes;
    if (const sw::Font font = GetFont(nullptr); font.isValid())
        attributes.setFont(font);
    // A null s is measured as an empty string. Only the font is passed on, so kerning and other
    // attributes of the text do not enter the width.
    return sw::TextMeasurement::size(QString::fromUtf8(s ? s : ""), attributes).width();
}

double CDDText::minSizeY() const
{
    const auto font = GetFontAttr(nullptr).font();
    if (!font || !font->isValid())
        return kNoMetricsLineHeight;
    return sw::LayoutManager::defaultLineHeightForFont(*font);
}

sw::Font CDDText::metricsFont() const
{
    const sw::Font font = GetFont(nullptr);
    if (font.isValid())
        return font;
    // Neither text names a usable font here, so the layout's default is taken, and a
    // default-constructed font if that has none either.
    return mLayoutManager->defaultAttributes().font().value_or(sw::Font());
}

double CDDText::GetBaseLineOffset()
{
    if (mContents->isEmpty()) {
        // The kit's descent is positive (below the baseline).
        const sw::Font font = metricsFont();
        // A line height of 14 with a descent of 3 puts the baseline 11 below the top.
        return sw::LayoutManager::defaultLineHeightForFont(font) -
               sw::TextMeasurement::fontMetrics(font).descent;
    }
    // Widening costs a fresh layout, so it is done only when the text does not fit its container
    // as it stands.
    const WidenedContainer widened(*mContainer, mLayoutManager->hasOverflow());
    // The character's position is relative to its line, so the top of the line is added to it.
    return mLayoutManager->lineFragmentRectForCharacter(0).y() + mLayoutManager->locationForCharacter(0).y();
}

bool CDDText::hitPoint(double x, double y, double, double)
{
    if (mContents->isEmpty())
        return false;
    // Uses the container at its present size, so characters that did not fit into the frame cannot
    // be hit.
    const sw::TextRange laid = mLayoutManager->characterRangeForTextContainer(mContainer.get());
    if (laid.isEmpty())
        return false;
    // One rectangle encloses all laid-out lines, so the gap beside a short line counts as a hit
    // too.
    return mLayoutManager->boundingRectForCharacterRange(laid, mContainer.get()).contains(QPointF(x, y));
}

// Setting characters -------------------------------------------------------------

void CDDText::followFirstRun()
{
    // Keeps the metrics text in step, so that a text emptied later still has its last look. While
    // the contents are empty, GetFontAttr answers from the metrics text itself and its first look
    // is merely set again.
    const sw::TextAttributes look = GetFontAttr(nullptr);
    mDefText->setAttributes(look, sw::TextRange(0, mDefText->length()));
}

void CDDText::setAttributedString(const CDDString& string)
{
    changeContents([&](sw::TextStorage& text) { text.setAttributedString(attributedOf(string)); });
    m_bIsNewText = false;
    // Must follow the change, since it reads the first run of the new contents.
    followFirstRun();
}

void CDDText::setString(const CDDString& string, const sw::TextAttributes* attributes)
{
    // Only characters are compared: the same characters with other attributes change neither the
    // look nor the new-text flag.
    if (string.string() == mContents->string())
        return;
    const sw::AttributedString replacement(string.string(), attributes ? *attributes : sw::TextAttributes());
    if (m_bIsEditing) {
        // Through the editor, so that the change is undoable there.
        CCFieldEditor& editor = sharedEditor();
        editor.selectAll();
        // Replaces the range that selectAll has just set, so the two calls belong in this order.
        editor.replaceCharacters(editor.selectedRange(), replacement);
        // The new characters end up selected, ready to be typed over.
        editor.setSelectedRange(sw::TextRange(0, mContents->length()));
    } else {
        changeContents([&](sw::TextStorage& text) { text.setAttributedString(replacement); });
    }
    followFirstRun();
    m_bIsNewText = false;
}

void CDDText::setStringIntValue(qint64 value)
{
    // Taken before the replacement, because setString gives the characters no attributes when
    // passed null. The first run's look then covers the whole number.
    const sw::TextAttributes look = GetFontAttr(nullptr);
    setString(CDDString(QString::number(value)), &look);
}

void CDDText::addLeadingZeros(int digits)
{
    const QString& characters = mContents->string();
    const sw::TextAttributes look = GetFontAttr(nullptr);
    // "-5" padded to 4 digits lacks 4 - 2 = 2 zeros, as the sign counts. A request for 1000 digits
    // is capped at 64, so "7" gets 63 zeros. A text already long enough, or a digit count of zero
    // or less, changes nothing.
    const qsizetype missing = qMin(digits, kMaxLeadingZerosWidth) - characters.size();
    if (missing <= 0)
        return;
    // The zeros go after a minus sign: "-005", never "00-5".
    const qsizetype at = characters.startsWith(u'-') ? 1 : 0;
    QString padded = characters;
    padded.insert(at, QString(missing, u'0'));
    setString(CDDString(padded), &look);
}

void CDDText::setDefText(const CDDString& string)
{
    mDefText->setAttributedString(attributedOf(string));
}

void CDDText::releaseLayout()
{
    if (!m_bIsEditing)
        mLayoutManager->invalidateAllLayout();
}

bool CDDText::keepsLayout() const
{
    return mLayoutManager->keepsLayout();
}

void CDDText::copyAttributesToString(sw::AttributedString* target) const
{
    // Passes false, so list markers may lend their look here.
    copyAttributes(*mContents, target, false);
}

void CDDText::copyAttributes(const sw::AttributedString& from, sw::AttributedString* target,
                             bool skipListMarkers)
{
    if (!target) {
        SW_LOG() << "Attempt to set attribs to not mutable string!";
        return;
    }
    // A source without characters has no look to give, and the target stays as it is.
    if (from.isEmpty())
        return;
    // The look of each data field by its tag, and of plain text.
    QMap<QString, sw::TextAttributes> looks;
    for (const sw::AttributeRun& run : from.runs()) {
        if (skipListMarkers && run.attributes.contains(sw::AttributeName::TextList))
            continue;
        const auto tag = CCTextTagAttribute::fromAttribute(run.attributes.value(sw::AttributeName::TextTag));
        const QString key = tag ? QString::number(tag->tag()) : kDefaultAttributesKey;
        // The first run met for each tag, and the first plain run, decides; later runs under the
        // same key are ignored.
        if (!looks.contains(key))
            looks.insert(key, run.attributes);
    }
    // Possible for a non-empty source when every run was skipped as a list marker.
    if (looks.isEmpty())
        return;
    if (!looks.contains(kDefaultAttributesKey)) {
        // Only fields: the first one's look, without its field, for plain text.
        sw::TextAttributes plain = looks.first();
        plain.remove(sw::AttributeName::TextTag);
        looks.insert(kDefaultAttributesKey, plain);
    }
    // addAttributes below merges into what is there, so an old paragraph style would survive
    // wherever the new look has none. It is removed from the whole target first.
    if (target->attributesAt(0).paragraphStyle())
        target->removeAttribute(sw::AttributeName::ParagraphStyle, sw::TextRange(0, target->length()));
    for (const sw::AttributeRun& run : target->runs()) {
        const auto tag = CCTextTagAttribute::fromAttribute(run.attributes.value(sw::AttributeName::TextTag));
        const auto look = tag ? looks.constFind(QString::number(tag->tag())) : looks.constEnd();
        // If the source has plain text and a field with tag 3, the target's field 3 takes that
        // field's look, while a field with tag 7 and all untagged characters take the plain one.
        target->addAttributes(look != looks.constEnd() ? *look : looks.value(kDefaultAttributesKey),
                              run.range);
    }
}

// Drawing ------------------------------------------------------------------------

void CDDText::draw(double x, double y, double w, double h, bool focusRing, bool fillBack, CDDColor* back,
                   textAlignment, bool, CDDDrawer* drawer, double angle, CDDShadow*, CDDColor* outline,
                   CDDPen* pen)
{
    // The unnamed parameters, an alignment, a flag and a shadow among them, have no effect on the
    // drawing.
    draw({.x = x,
          .y = y,
          .w = w,
          .h = h,
          .focusRing = focusRing,
          .fillBack = fillBack,
          .back = back,
          .drawer = drawer,
          .angle = angle,
          .outline = outline,
          .pen = pen});
}

void CDDText::draw(const TextDrawRequest& r)
{
    QPainter* painter = r.drawer ? r.drawer->painter() : nullptr;
    if (!painter)
        return;
    const QRectF frame(r.x, r.y, r.w, r.h);
    const QPointF centre = frame.center();
    // Comes before the editing and empty checks below, so a frame being edited or without
    // characters still shows its background and outline.
    if ((r.fillBack && r.back) || r.outline) {
        painter->save();
        sw::turnAbout(*painter, centre, r.angle);
        if (r.fillBack && r.back && r.back->hasColor())
            painter->fillRect(frame, r.back->toQColor());
        // An outline colour without a pen draws nothing.
        if (r.outline && r.pen && r.outline->hasColor()) {
            QPen stroke(r.outline->toQColor());
            stroke.setCapStyle(Qt::FlatCap);
            stroke.setJoinStyle(Qt::MiterJoin);
            // The pen receives the stroke after the cap and join are chosen, so whatever it sets
            // on the stroke comes last.
            r.pen->set(stroke);
            painter->strokePath(CDDDrawer::PathRect(r.x, r.y, r.w, r.h), stroke);
        }
        painter->restore();
    }
    if (m_bIsEditing) {
        // The editor shows the characters; the frame shows where it is.
        painter->save();
        sw::turnAbout(*painter, centre, r.angle);
        painter->setBrush(Qt::NoBrush);
        // The width is divided by the drawer's scale: at scale 4 it is 0.25, which keeps the line
        // equally thin at every zoom.
        painter->setPen(QPen(CDDDrawer::knobColor(), 1 / r.drawer->m_dScale));
        painter->drawRect(frame);
        painter->restore();
        return;
    }
    if (mContents->isEmpty())
        return;
    // Lines wrap to the width of the frame being drawn. The size stays in force afterwards:
    // hitPoint relies on it, and the measuring methods put it back when they are done.
    mContainer->setSize(QSizeF(r.w, r.h));
    // Only the characters that fit into the frame are in this range, so overflowing text is left
    // out.
    const sw::TextRange laid = mLayoutManager->characterRangeForTextContainer(mContainer.get());
    if (laid.isEmpty())
        return;
    // Drawn before the glyphs, so the text lies on top of the ring. It gets the angle itself
    // because the painter is not turned yet.
    if (r.focusRing)
        r.drawer->DrawSelectionDropBox(r.x, r.y, r.w, r.h, r.angle);
    painter->save();
    sw::turnAbout(*painter, centre, r.angle);
    // The glyphs are placed at the unturned corner; the painter's turn about the centre carries
    // them to their final position.
    mLayoutManager->drawGlyphs(painter, laid, frame.topLeft());
    painter->restore();
}
