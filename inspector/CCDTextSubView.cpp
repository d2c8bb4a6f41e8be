/*
 * Shows the look of the selected texts in the page's controls and turns their use into changes.
 * updateWithView fills the controls from the selection and, when a text is edited in place, lets
 * the look at its caret overrule that. Colour, alignment, lists and one-point size steps leave as
 * named commands to the canvas, while spacings, circle direction and angle are written through an
 * ElementEditor. Sliders and steppers are filled with their signals blocked, so showing a value
 * does not write it back. A rejected number is replaced by the last size or by a refresh from the
 * selection.
 */
#include "inspector/CCDTextSubView.h"

#include "document/edit/ElementEditor.h"
#include "foundation/CAEnvironment.h"
#include "foundation/CDDColor.h"
#include "inspector/ColorWell.h"
#include "inspector/Stepper.h"
#include "kernel/components/CFTACircleText.h"
#include "kernel/components/CFTComponent.h"
#include "kernel/view/CFTCDView.h"
#include "platform/NotificationCenter.h"
#include "platform/Strings.h"
#include "platform/text/AttributeName.h"
#include "platform/text/ParagraphStyle.h"
#include "platform/text/TextAttributes.h"
#include "platform/text/TextEditor.h"
#include "platform/ui/ActionRouter.h"
#include "platform/ui/FontPanel.h"
#include "ui_TextSubView.h"
#include "views/EditingCanvas.h"

#include <QButtonGroup>
#include <QMenu>

#include <cmath>

namespace sw {

namespace {

// The upper limit of the inset and of the spacings that start at 0. Character spacing may be
// negative and runs from -100 to 100 instead.
constexpr double kMaximumSpacing = 1000;
// The size slider moves in tenths of a point.
constexpr double kSliderTenths = 10;

// The colour the component's text is drawn in: its first run's, black where the
// run names none. A linked text's frame answers only the last colour set on it
// (white before any), so the text itself is asked first.
std::optional<QColor> textColour(const CFTComponent& component)
{
    if (const auto attributes = component.GetFontAttr(nullptr))
        return attributes->foregroundColor().value_or(QColor(Qt::black));
    if (const CDDColor* colour = component.GetTextColor())
        return colour->toQColor();
    // With no colour to tell, the caller leaves the colour well as it was.
    return std::nullopt;
}

// The alignment cell's tag of a component's alignment code.
int alignmentTag(int alignment)
{
    // The bits are tested in the order 1, 2, 4 and the first one set wins: a code of 6 gives 2. A
    // code with none of them gives 0, the tag alignRadio maps to "alignLeft:".
    return alignment & 1 ? 1 : alignment & 2 ? 2 : alignment & 4 ? 4 : 0;
}

// The alignment cell's tag of an edited paragraph.
int alignmentTag(ParagraphStyle::Alignment alignment)
{
    switch (alignment) {
    case ParagraphStyle::AlignCenter:
        return 1;
    case ParagraphStyle::AlignRight:
        return 2;
    case ParagraphStyle::AlignJustified:
        return 4;
    // Left alignment and whatever else has no case of its own share the left cell.
    default:
        return 0;
    }
}

} // namespace

CCDTextSubView::CCDTextSubView(QWidget* parent)
    : CCDPropertiesSubView(parent), m_ui(std::make_unique<Ui::TextSubView>())
{
    // This creates the widgets, so the connections below have to come after it.
    m_ui->setupUi(this);
    auto& ui = *m_ui;
    // Each cell's tag becomes its button id, which alignRadio uses as an index into its commands.
    // idClicked follows a click and not setChecked, so showAlignment can check a cell without
    // sending a command.
    auto* alignment = new QButtonGroup(this);
    for (QRadioButton* cell : {ui._alignLeft, ui._alignCenter, ui._alignRight, ui._alignJustify})
        alignment->addButton(cell, cell->property("tag").toInt());
    connect(alignment, &QButtonGroup::idClicked, this, &CCDTextSubView::alignRadio);

    m_listsMenu = new QMenu(this);
    const char* lists[] = {"None", "Bullets", "Dashes", "Numbers", "Letters"};
    // The position in the array is the tag the canvas receives: "None" is 0 and "Letters" is 4.
    // Reordering the names would therefore change which list each item asks for.
    for (int tag = 0; tag < 5; ++tag) {
        QAction* item = m_listsMenu->addAction(swTr(lists[tag]));
        ActionRouter::setTag(item, tag);
        item->setProperty("tag", tag);
    }
    ui._listsPopUpButton->setMenu(m_listsMenu);
    ui._listsPopUpButton->setText(swTr("Lists"));
    connect(m_listsMenu, &QMenu::triggered, this, &CCDTextSubView::listsPopUpButton);

    ui._textColorWell->setAction(QStringLiteral("textColor:"));
    connect(ui._textColorWell, &ColorWell::colorChosen, this,
            [this] { sendToCanvas(m_ui->_textColorWell->action(), m_ui->_textColorWell); });
    // The data fields are text of the selected holder: their well colours that text as well.
    ui._dataFieldColorWell->setAction(QStringLiteral("textColor:"));
    connect(ui._dataFieldColorWell, &ColorWell::colorChosen, this,
            [this] { sendToCanvas(m_ui->_dataFieldColorWell->action(), m_ui->_dataFieldColorWell); });

    onSlider(ui._textSizeSlider, [this] { textSizeSliderAction(); });
    onTyped(ui._textSizeTextField, [this] { textSizeTextFieldAction(); });
    // Return ends the choice: a text edited in place takes the keys back, its caret where it was,
    // so that what is typed next takes the size.
    connect(ui._textSizeTextField, &QLineEdit::returnPressed, this, [this] {
        // Queued, so the focus moves once control is back in the event loop and not while the
        // field is still handling the Return key.
        QMetaObject::invokeMethod(this, &CCDTextSubView::returnKeysToEditedText, Qt::QueuedConnection);
    });
    connect(ui._fontsButton, &QAbstractButton::clicked, this, &CCDTextSubView::showFontsButton);
    // One point up or down: the canvas's relative size change, which then shows the new sizes here.
    connect(ui._increaseFontSizeButton, &QAbstractButton::clicked, this,
            [this] { sendToCanvas(QStringLiteral("increaseFontSize:"), m_ui->_increaseFontSizeButton); });
    connect(ui._decreaseFontSizeButton, &QAbstractButton::clicked, this,
            [this] { sendToCanvas(QStringLiteral("decreaseFontSize:"), m_ui->_decreaseFontSizeButton); });

    // These records are static because the handlers connected below keep pointers to them long
    // after the constructor has returned. Character and line spacing name a notification for
    // circle texts; the other three have none.
    static const Spacing character{Property::kSpacingCharacter, "Character Spacing", -100,
                                   "CircleTextCharacterSpacing"};
    static const Spacing line{Property::kSpacingLine, "Line Spacing", 0, "CircleTextLineSpacing"};
    static const Spacing before{Property::kSpacingBeforeParagraph, "Spacing Before Paragraph", 0, nullptr};
    static const Spacing after{Property::kSpacingAfterParagraph, "Spacing After Paragraph", 0, nullptr};
    static const Spacing inset{Property::kInsetMargin, "Inset", 0, nullptr};
    const std::tuple<const Spacing*, QLineEdit*, Stepper*> spacings[] = {
        {&character, ui._spacingCharacterTextField, ui._spacingCharacterStepper},
        {&line, ui._spacingLineTextField, ui._spacingLineStepper},
        {&before, ui._spacingBeforeParagraphTextField, ui._spacingBeforeParagraphStepper},
        {&after, ui._spacingAfterParagraphTextField, ui._spacingAfterParagraphStepper},
        {&inset, ui._insetMarginTextField, ui._insetMarginStepper}};
    for (const auto& [spacing, field, stepper] : spacings) {
        // The same limits as spacingChange applies to typed text: -100 to 100 for character
        // spacing, 0 to 1000 for the rest. Change both together, or the stepper can reach values
        // that are then refused.
        stepper->setRange(spacing->minimum, spacing->minimum < 0 ? 100 : kMaximumSpacing);
        stepper->setSingleStep(1);
        // The captures copy the pointers under their own names, since the loop's bindings are gone
        // when the handler runs.
        onTyped(field, [this, spacing = spacing, field = field] { spacingChange(*spacing, field); });
        connect(stepper, &Stepper::clicked, this,
                [this, spacing = spacing, field = field, stepper = stepper, copies = spacing != &after] {
                    // The after-paragraph stepper leaves its field to the next refresh.
                    QLineEdit scratch;
                    // spacingChange reads its number from a line edit, so a stepped value also
                    // travels as text, through the visible field or through the temporary one.
                    QLineEdit* target = copies ? field : &scratch;
                    showNumber(target, stepper->value());
                    spacingChange(*spacing, target);
                });
    }

    connect(ui._btnCircleTextDirection, &QAbstractButton::clicked, this,
            &CCDTextSubView::circleTextDirection);
    // Slider and field share one handler and pass themselves along, which is how circleTextAngle
    // knows where to read the value.
    onSlider(ui._sliderCircleTextAngle, [this] { circleTextAngle(m_ui->_sliderCircleTextAngle); });
    onTyped(ui._circleTextAngleTextField, [this] { circleTextAngle(m_ui->_circleTextAngleTextField); });
    connect(ui._defaultButton, &QAbstractButton::clicked, this, &CCDTextSubView::defaultArrangement);
    connect(ui._columnsButton, &QAbstractButton::clicked, this, &CCDTextSubView::columnsArrangement);
    connect(ui._dataFieldsTableView, &QTableWidget::itemSelectionChanged, this,
            &CCDTextSubView::tableViewSelectionDidChange);
}

// Defined here, where Ui::TextSubView is a complete type; the unique_ptr could not delete it from
// the header, which only declares it.
CCDTextSubView::~CCDTextSubView() = default;

QString CCDTextSubView::displayName() const
{
    return swTr("Text");
}

bool CCDTextSubView::colorActive() const
{
    return m_ui->_textColorWell->isActive() || m_ui->_dataFieldColorWell->isActive();
}

void CCDTextSubView::deactivateColorWells()
{
    m_ui->_textColorWell->deactivate();
    m_ui->_dataFieldColorWell->deactivate();
}

// Slider, field and remembered size are set together. A size of 12.5 puts the slider at 125, and
// the blocker keeps that move from being applied as a new size.
void CCDTextSubView::setFontSizeControls(float size)
{
    const QSignalBlocker quiet(m_ui->_textSizeSlider);
    m_ui->_textSizeSlider->setValue(int(std::lround(size * kSliderTenths)));
    showNumber(m_ui->_textSizeTextField, size);
    m_oldTextSize = size;
}

// The circle direction and angle controls, the fonts button and the data field table are not in
// this list and keep their state. updateWithView calls this first and adjusts single controls
// afterwards; in the reverse order those adjustments would be lost.
void CCDTextSubView::validateControls(bool enabled)
{
    const auto& ui = *m_ui;
    for (QWidget* control : std::initializer_list<QWidget*>{ui._alignmentMatrix,
                                                            ui._spacingCharacterTextField,
                                                            ui._spacingLineTextField,
                                                            ui._spacingBeforeParagraphTextField,
                                                            ui._spacingCharacterStepper,
                                                            ui._spacingLineStepper,
                                                            ui._spacingBeforeParagraphStepper,
                                                            ui._spacingAfterParagraphTextField,
                                                            ui._spacingAfterParagraphStepper,
                                                            ui._insetMarginTextField,
                                                            ui._insetMarginStepper,
                                                            ui._textSizeSlider,
                                                            ui._textSizeTextField,
                                                            ui._increaseFontSizeButton,
                                                            ui._decreaseFontSizeButton,
                                                            ui._dataFieldColorWell,
                                                            ui._textColorWell,
                                                            ui._columnsButton,
                                                            ui._defaultButton,
                                                            ui._listsPopUpButton})
        control->setEnabled(enabled);
}

void CCDTextSubView::showDataFields(CFTComponent* first)
{
    QTableWidget* table = m_ui->_dataFieldsTableView;
    // Refilling and selecting rows would otherwise emit itemSelectionChanged, and
    // tableViewSelectionDidChange would start editing a text merely because the page was
    // refreshed.
    const QSignalBlocker quiet(table);
    // Entry i of this list describes table row i. tableViewSelectionDidChange relies on that to
    // turn a row back into its tag.
    m_importDataFields.clear();
    if (first && first->containDataFields() && first->numberOfDataFields() != 0)
        for (int tag : first->dataFieldTags())
            m_importDataFields.push_back({tag, CAEnvironment::labelForTextTagAttribute(tag)});
    table->setRowCount(int(m_importDataFields.size()));
    // The table takes ownership of the new item and deletes the one it replaces.
    for (int row = 0; row < int(m_importDataFields.size()); ++row)
        table->setItem(row, 0, new QTableWidgetItem(m_importDataFields[size_t(row)].description));
    // This also covers a null component: rows come from a non-null one alone, so first can be
    // dereferenced below.
    if (m_importDataFields.empty())
        return;
    table->clearSelection();
    // If no row carries the highlighted tag, the table is left without a selection.
    const int highlighted = int(first->getHighlightedDataField());
    for (int row = 0; row < int(m_importDataFields.size()); ++row)
        if (m_importDataFields[size_t(row)].textTag == highlighted)
            table->selectRow(row);
}

// The steps go from general to particular and later ones overrule earlier ones: the bulk enabling,
// the arrangement and list controls, the values of a single component, and last the text under the
// caret.
void CCDTextSubView::updateWithView(QObject* canvas)
{
    EditingCanvas* view = asCanvas(canvas);
    setDocView(view);
    if (!view) {
        validateControls(false);
        return;
    }
    auto& ui = *m_ui;
    const std::vector<CFTComponent*> selected = selection();
    const TextEditor* editor = view->firstResponder();
    // Has to be settled before the tests below: all_of is true for an empty selection, which would
    // bring up the circle page, and front() needs an element.
    if (selected.empty()) {
        ui._tabView->setCurrentIndex(0);
        validateControls(false);
        showDataFields(nullptr);
        // A text typed with the Text tool is edited with nothing selected on the canvas.
        if (editor)
            showEditedText(*editor);
        return;
    }
    const bool allCircles = std::all_of(selected.begin(), selected.end(), [](CFTComponent* c) {
        return c->getClassID() == ComponentClass::kCircleText;
    });
    ui._tabView->setCurrentIndex(allCircles ? 1 : 0);
    // One component whose style can change is enough to enable the controls for the whole
    // selection.
    validateControls(std::any_of(selected.begin(), selected.end(),
                                 [](CFTComponent* c) { return c->canChangeTextStyle(); }));

    CFTComponent* first = selected.front();
    showDataFields(first);

    // The first circle text or linked text with several fields decides the arrangement controls.
    bool arrangements = false;
    bool lists = true;
    // Order matters, because the loop stops at the first component that decides. A linked text
    // with three fields followed by a circle text enables arrangements and lists; the same two in
    // reverse order disable both. If none decides, arrangements stay off and lists stay on.
    for (CFTComponent* c : selected) {
        if (c->getClassID() == ComponentClass::kCircleText) {
            arrangements = lists = false;
            break;
        }
        if (c->getClassID() == ComponentClass::kLinkedText && c->numberOfDataFields() > 1) {
            arrangements = lists = true;
            break;
        }
    }
    ui._columnsButton->setEnabled(arrangements);
    ui._defaultButton->setEnabled(arrangements);
    ui._listsPopUpButton->setEnabled(lists);

    // The font manager tells the size at each selection, but not to a page that
    // opens after it: the first text's size is shown from the first refresh on.
    for (CFTComponent* c : selected) {
        // Components without a font are passed over, so the size may come from a later one than
        // the first.
        if (const std::optional<Font> font = c->GetFont(nullptr)) {
            setFontSizeControls(float(font->pointSize()));
            break;
        }
    }

    // With several components selected, the colour, spacings, inset, angle and alignment are not
    // read from them, and those controls keep what they showed before.
    if (selected.size() == 1)
        showComponent(*first);
    if (editor)
        showEditedText(*editor);
}

void CCDTextSubView::showEditedText(const TextEditor& editor)
{
    auto& ui = *m_ui;
    // What the caret types next, or the selected characters' first look: what the
    // size, colour and alignment set here change.
    const TextAttributes look = editor.typingAttributes();
    // With nothing selected on the canvas, updateWithView has just disabled these, yet they do act
    // on the text being typed.
    for (QWidget* control : std::initializer_list<QWidget*>{
             ui._textSizeSlider, ui._textSizeTextField, ui._increaseFontSizeButton,
             ui._decreaseFontSizeButton, ui._textColorWell, ui._alignmentMatrix})
        control->setEnabled(true);
    if (const std::optional<Font> font = look.font())
        setFontSizeControls(float(font->pointSize()));
    ui._textColorWell->setColor(look.foregroundColor().value_or(QColor(Qt::black)));
    // The paragraph at the caret, the last one with the caret at the text's end: the one the
    // spacing fields change there (the text's own answer is 0 past its last character).
    const ParagraphStyle paragraph = editor.paragraphStyleAtSelection();
    showAlignment(alignmentTag(paragraph.alignment()));
    // The order is fixed by the pairs in showSpacings: character, line, before paragraph, after
    // paragraph.
    showSpacings({look.number(AttributeName::Kern), paragraph.lineSpacing(),
                  paragraph.paragraphSpacingBefore(), paragraph.paragraphSpacing()});
}

void CCDTextSubView::showSpacings(const std::array<double, 4>& values)
{
    auto& ui = *m_ui;
    const std::pair<QLineEdit*, Stepper*> pairs[] = {
        {ui._spacingCharacterTextField, ui._spacingCharacterStepper},
        {ui._spacingLineTextField, ui._spacingLineStepper},
        {ui._spacingBeforeParagraphTextField, ui._spacingBeforeParagraphStepper},
        {ui._spacingAfterParagraphTextField, ui._spacingAfterParagraphStepper}};
    // Values and pairs are matched by index, so a fifth spacing needs an entry in both and a
    // larger array in the signature.
    for (size_t i = 0; i < values.size(); ++i) {
        const QSignalBlocker quiet(pairs[i].second);
        showNumber(pairs[i].first, values[i]);
        pairs[i].second->setValue(values[i]);
    }
}

void CCDTextSubView::showAlignment(int tag)
{
    const QSignalBlocker quiet(m_ui->_alignmentMatrix);
    // A tag that belongs to one of the cells checks it, and the button group releases the cell
    // checked before.
    for (QRadioButton* cell : {m_ui->_alignLeft, m_ui->_alignCenter, m_ui->_alignRight, m_ui->_alignJustify})
        cell->setChecked(cell->property("tag").toInt() == tag);
}

void CCDTextSubView::showComponent(CFTComponent& first)
{
    auto& ui = *m_ui;
    // These two are set directly in this method; showSpacings and showAlignment block their own
    // widgets. The blockers hold until the method returns.
    const QSignalBlocker b4(ui._insetMarginStepper), b5(ui._sliderCircleTextAngle);
    // Narrows what validateControls enabled: a component can allow style changes and still refuse
    // text.
    ui._textColorWell->setEnabled(first.canSetText());
    if (const auto colour = textColour(first))
        ui._textColorWell->setColor(*colour);
    showSpacings({first.GetSpacingCharacter(), first.GetSpacingLine(), first.GetSpacingBeforeParagraph(),
                  first.GetSpacingAfterParagraph()});
    ui._insetMarginStepper->setValue(first.GetInsetOffset());
    showNumber(ui._insetMarginTextField, first.GetInsetOffset());
    // Components keep their angle in radians and the page shows degrees, so about 1.5708 appears
    // as 90.
    const double degrees = first.GetAngle() * 180.0 / 3.141592653589793;
    ui._sliderCircleTextAngle->setValue(int(std::lround(degrees)));
    showNumber(ui._circleTextAngleTextField, degrees);
    // Stays null for anything but a circle text, which disables the direction button and leaves
    // its check mark alone.
    auto* circle =
        first.getClassID() == ComponentClass::kCircleText ? dynamic_cast<CFTACircleText*>(&first) : nullptr;
    ui._btnCircleTextDirection->setEnabled(circle != nullptr);
    if (circle)
        ui._btnCircleTextDirection->setChecked(circle->GetRightTextDirection());
    showAlignment(alignmentTag(int(first.GetAlignment())));
}

void CCDTextSubView::alignRadio(int tag)
{
    // Indexed by the cell's tag. There is no command for 3, so that tag sends nothing, as does one
    // outside 0 to 4.
    const char* selectors[] = {"alignLeft:", "alignCenter:", "alignRight:", nullptr, "alignJustify:"};
    if (tag >= 0 && tag <= 4 && selectors[tag])
        sendToCanvas(QString::fromLatin1(selectors[tag]), m_ui->_alignmentMatrix);
}

void CCDTextSubView::listsPopUpButton(QAction* item)
{
    // The menu item goes along as the sender because it carries the tag of the chosen list.
    sendToCanvas(QStringLiteral("setList:"), item);
}

void CCDTextSubView::applyFontSize(float size)
{
    if (EditingCanvas* canvas = docView())
        canvas->setFontSizeOfSelection(size);
    // Remembered even when there is no canvas to apply it to; a rejected entry in the size field
    // falls back to it.
    m_oldTextSize = size;
}

void CCDTextSubView::textSizeSliderAction()
{
    const double value = m_ui->_textSizeSlider->value() / kSliderTenths;
    applyFontSize(float(std::round(value)));
    showNumber(m_ui->_textSizeTextField, value);
}

void CCDTextSubView::textSizeTextFieldAction()
{
    // Sizes from 1 to 1000 are accepted. Anything else puts the last size back into the field and
    // leaves the texts unchanged.
    const std::optional<double> typed =
        checkedNumber(m_ui->_textSizeTextField->text(), {swTr("Font Size"), 1, 1000});
    if (!typed) {
        showNumber(m_ui->_textSizeTextField, m_oldTextSize);
        return;
    }
    applyFontSize(float(*typed));
    // Without the blocker the slider's handler could run as well and apply the size again in whole
    // points, turning a typed 12.5 into 13.
    const QSignalBlocker quiet(m_ui->_textSizeSlider);
    m_ui->_textSizeSlider->setValue(int(std::lround(*typed * kSliderTenths)));
}

void CCDTextSubView::returnKeysToEditedText()
{
    EditingCanvas* canvas = docView();
    // The call arrives late, through the event queue, so the canvas or the editing may have ended
    // since Return was pressed. The focus then stays where it is.
    if (!canvas || !canvas->firstResponder())
        return;
    QWidget* widget = canvas->canvasWidget();
    // The window is activated first, because a widget receives keys only while its window is the
    // active one.
    widget->window()->activateWindow();
    widget->setFocus(Qt::OtherFocusReason);
}

void CCDTextSubView::showFontsButton()
{
    FontPanel& panel = FontPanel::shared();
    // The click has already flipped the button, so an unchecked state here means the user wants
    // the panel closed.
    if (!m_ui->_fontsButton->isChecked()) {
        panel.close();
        return;
    }
    // The panel is shared and can outlive this page. The guarded pointer turns null when the
    // button is destroyed, so a later close does not touch a dead widget.
    QPointer<QAbstractButton> button = m_ui->_fontsButton;
    panel.setCloseHook([button] {
        if (button)
            button->setChecked(false);
    });
    panel.orderFront();
}

void CCDTextSubView::changeFont(QObject* sender)
{
    // A text edited in place takes the change in its editor's selection; the
    // component under the editor would be overwritten by it.
    sendToCanvas(QStringLiteral("changeFont:"), sender);
}

void CCDTextSubView::spacingChange(const Spacing& spacing, QLineEdit* field)
{
    // An empty field is taken as no answer, not as 0, and changes nothing.
    if (!docView() || field->text().trimmed().isEmpty())
        return;
    // A negative minimum makes the range symmetric: -100 gives a maximum of 100, while a minimum
    // of 0 gives 1000.
    const double maximum = spacing.minimum < 0 ? -spacing.minimum : kMaximumSpacing;
    const std::optional<double> typed =
        checkedNumber(field->text(), {swTr(spacing.fieldName), spacing.minimum, maximum});
    if (!typed) {
        // Refreshes the page from the selection instead of leaving the refused text to be applied.
        updateWithView(canvasObject());
        return;
    }
    const std::vector<CFTComponent*> selected = selection();
    if (selected.empty())
        return;
    edit([&](ElementEditor& editor) { editor.editComponents(selected, spacing.property, *typed); });
    // Posted after the edit, once for each circle text selected, and just for the spacings that
    // name a notification.
    for (CFTComponent* component : selected)
        if (spacing.circleNotification && component->getClassID() == ComponentClass::kCircleText)
            NotificationCenter::defaultCenter().post(QString::fromLatin1(spacing.circleNotification),
                                                     docView());
}

void CCDTextSubView::circleTextDirection()
{
    const bool right = m_ui->_btnCircleTextDirection->isChecked();
    edit(
        [right](ElementEditor& editor) { editor.editSelection(Property::kRightCircleTextDirection, right); });
}

void CCDTextSubView::circleTextAngle(QObject* sender)
{
    double value = 0;
    if (sender == m_ui->_sliderCircleTextAngle) {
        value = m_ui->_sliderCircleTextAngle->value();
    } else {
        // Any finite number of degrees is accepted; the angle is not limited to one turn.
        const std::optional<double> typed = checkedNumber(
            m_ui->_circleTextAngleTextField->text(),
            {swTr("Angle"), -std::numeric_limits<double>::max(), std::numeric_limits<double>::max()});
        if (!typed) {
            updateWithView(canvasObject());
            return;
        }
        value = *typed;
    }
    value = float(value);
    {
        const QSignalBlocker quiet(m_ui->_sliderCircleTextAngle);
        // The slider shows the equivalent angle between -180 and 180: a typed 270 puts it at -90
        // and 400 at 40. The blocker keeps that folded value from replacing the typed one.
        m_ui->_sliderCircleTextAngle->setValue(int(std::lround(std::remainder(value, 360.0))));
    }
    showNumber(m_ui->_circleTextAngleTextField, value);
    // The component receives the angle as entered, not folded: 270 degrees become about 4.712
    // radians.
    const double radians = value * 3.141592653589793 / 180.0;
    edit([radians](ElementEditor& editor) { editor.editSelection(Property::kAngle, radians); });
}

void CCDTextSubView::defaultArrangement()
{
    if (!docView())
        return;
    sendToSelection(QStringLiteral("defaultTabstopsForObject:"), QVariant());
    // The command goes to the selected components and not to the canvas, so a repaint is requested
    // here; update() merely schedules it.
    docView()->canvasWidget()->update();
}

void CCDTextSubView::columnsArrangement()
{
    if (!docView())
        return;
    sendToSelection(QStringLiteral("adjustTabstopsForObject:"), QVariant());
    docView()->canvasWidget()->update();
}

void CCDTextSubView::tableViewSelectionDidChange()
{
    if (!docView())
        return;
    const QList<QTableWidgetItem*> chosen = m_ui->_dataFieldsTableView->selectedItems();
    // With no row chosen, row is -1 and the tag below becomes 0.
    const int row = chosen.isEmpty() ? -1 : chosen.constFirst()->row();
    const int tag =
        row >= 0 && row < int(m_importDataFields.size()) ? m_importDataFields[size_t(row)].textTag : 0;
    for (CFTComponent* component : selection()) {
        if (component->getClassID() != ComponentClass::kLinkedText)
            continue;
        // The highlight is set even when the selection was cleared, then with tag 0. Editing
        // starts just when a row was really chosen, after its field has been highlighted.
        component->setHighlightedDataField(textTagAttribute(tag));
        if (row >= 0)
            sendCommand(QStringLiteral("startEditingTextOfObject:"), QVariant(), component);
    }
    docView()->canvasWidget()->update();
}

} // namespace sw
