/*
 * Gives the inspector pages their shared machinery: reading and showing numbers, and carrying a
 * user's change to the inspected canvas. updateWithView stores the canvas, and later calls fetch
 * its selection, undo manager and editor through that weak pointer, so a destroyed canvas gives
 * empty results. Changes leave either as selector commands, sent through sendToCanvas, or as a
 * function that edit runs on the canvas's ElementEditor. Pages connect their fields and sliders to
 * these paths with onTyped and onSlider.
 */
#include "inspector/CCDPropertiesSubView.h"

#include "document/edit/ElementEditor.h"
#include "foundation/CAEnvironment.h"
#include "foundation/ConversionUtilities.h"
#include "inspector/CCDGraphicSubView.h"
#include "inspector/Stepper.h"
#include "kernel/components/CFTComponent.h"
#include "kernel/view/CFTCDView.h"
#include "platform/Strings.h"
#include "platform/UndoManager.h"
#include "platform/picture/Image.h"
#include "platform/ui/ActionRouter.h"
#include "platform/ui/DialogRunner.h"
#include "views/EditingCanvas.h"
#include "views/PropertyCommand.h"

#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QSlider>

#include <cmath>

namespace sw {

namespace {

constexpr double kMaximumLineWidth = 100; // points
constexpr int kPointUnit = 2;

// Only the field shows the rounded value: an untouched field sends nothing back.
void showRounded(QLineEdit* field, double value, int decimals)
{
    // With two decimals the scale is 100, so 12.346 becomes 12.35. A value such as -0.001 rounds
    // to negative zero, which is replaced by 0 to show no minus sign.
    const double scale = std::pow(10.0, decimals);
    const double rounded = std::round(value * scale) / scale;
    field->setText(QLocale().toString(rounded == 0 ? 0.0 : rounded, 'g', 15));
    field->setModified(false);
}

} // namespace

CCDPropertiesSubView::CCDPropertiesSubView(QWidget* parent) : QWidget(parent) {}

void CCDPropertiesSubView::updateWithView(QObject* canvas)
{
    setDocView(asCanvas(canvas));
    validateControls(docView() != nullptr);
}

void CCDPropertiesSubView::validateControls(bool enabled)
{
    // Qt disables the descendants of a disabled widget too, so direct children are enough; a
    // nested control disabled by itself stays so when its parent is enabled.
    for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        child->setEnabled(enabled);
}

double CCDPropertiesSubView::unitFactor()
{
    return convertDotToMeasurementUnits(CAEnvironment::measurementUnits());
}

void CCDPropertiesSubView::updateMeasurementControls()
{
    const int unit = CAEnvironment::measurementUnits();
    const QString label = CAEnvironment::stringForMeasurementUnit(unit);
    const double increment = 5 * convertDotToMeasurementUnits(unit);
    // This search covers nested widgets too, unlike the one in validateControls. A widget without
    // a tag property reads as 0 and is not taken for a unit label.
    for (QWidget* child : findChildren<QWidget*>()) {
        if (child->property("tag").toInt() == kUnitLabelTag) {
            if (auto* text = qobject_cast<QLabel*>(child))
                text->setText(label);
        }
        if (auto* stepper = qobject_cast<Stepper*>(child))
            stepper->setSingleStep(increment);
    }
}

std::optional<double> CCDPropertiesSubView::readNumber(const QString& text)
{
    const QString trimmed = text.trimmed();
    bool ok = false;
    // The user's locale goes first: under German settings 1,5 reads as 1.5. Text that it refuses
    // gets a second try with the C locale's decimal point.
    double value = QLocale().toDouble(trimmed, &ok);
    if (!ok)
        value = QLocale::c().toDouble(trimmed, &ok);
    // Qt also parses words such as inf and nan, which are refused here along with empty text.
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::optional<double> CCDPropertiesSubView::checkedNumber(const QString& text, const NumberRange& range) const
{
    const std::optional<double> value = readNumber(text);
    // Both limits belong to the range. Unreadable and out-of-range text end in the same alert, and
    // the field keeps its text, so the caller has to restore it.
    if (value && *value >= range.minimum && *value <= range.maximum)
        return value;
    AlertRequest alert;
    alert.name = QStringLiteral("InvalidNumber");
    alert.messageText = swTr("INVALID_NUMBER").arg(range.field);
    alert.informativeText = swTr("NUMBER_RANGE")
                                .arg(QLocale().toString(range.minimum, 'g', 10))
                                .arg(QLocale().toString(range.maximum, 'g', 10));
    alert.window = window();
    DialogRunner::runAlert(alert);
    return std::nullopt;
}

void CCDPropertiesSubView::setDocView(EditingCanvas* canvas)
{
    m_docView = canvas ? canvas->canvasWidget() : nullptr;
    const auto fields = findChildren<QLineEdit*>();
    for (QLineEdit* field : fields)
        ActionRouter::setNextResponder(field, m_docView.data());
}

EditingCanvas* CCDPropertiesSubView::docView() const
{
    return EditingCanvas::of(m_docView.data());
}

QObject* CCDPropertiesSubView::canvasObject() const
{
    return m_docView.data();
}

EditingCanvas* CCDPropertiesSubView::asCanvas(QObject* canvas)
{
    return EditingCanvas::of(canvas);
}

std::vector<CFTComponent*> CCDPropertiesSubView::selection() const
{
    EditingCanvas* canvas = docView();
    if (!canvas || !canvas->ftView())
        return {};
    // Returned by value, so sendToSelection walks a fixed list even if a command changes the
    // canvas's selection.
    return canvas->ftView()->mSelection;
}

UndoManager* CCDPropertiesSubView::undoManager() const
{
    EditingCanvas* canvas = docView();
    return canvas ? canvas->undoManager() : nullptr;
}

bool CCDPropertiesSubView::sendCommand(const QString& selector, const QVariant& value,
                                       CFTComponent* component) const
{
    if (!m_docView)
        return false;
    // The command lives on the stack for this one call, so a receiver must copy what it needs.
    PropertyCommand command(value, component);
    return sendToCanvas(selector, &command);
}

int CCDPropertiesSubView::sendToSelection(const QString& selector, const QVariant& value) const
{
    int sent = 0;
    for (CFTComponent* component : selection())
        sent += sendCommand(selector, value, component) ? 1 : 0;
    return sent;
}

bool CCDPropertiesSubView::sendToCanvas(const QString& selector, QObject* sender) const
{
    if (!m_docView)
        return false;
    // As along the chain: the in-place editor of a text, while one has the keys, before the canvas.
    QObject* editor = ActionRouter::fieldEditor(m_docView);
    // The editor is chosen only when it answers this selector. With neither answering, the target
    // stays null and the router looks for one.
    QObject* target = editor && ActionRouter::respondsTo(editor, selector) ? editor
                      : ActionRouter::respondsTo(m_docView, selector)      ? m_docView.data()
                                                                           : nullptr;
    return ActionRouter::sendAction(selector, target, sender);
}

bool CCDPropertiesSubView::edit(const std::function<void(ElementEditor&)>& change) const
{
    ElementEditor* editor = docView() ? docView()->elementEditor() : nullptr;
    if (!editor)
        return false;
    change(*editor);
    ActionRouter::setNeedsUpdate();
    return true;
}

void CCDPropertiesSubView::applyLineWidth(double width) const
{
    edit([width](ElementEditor& editor) {
        editor.editSelection(Property::kLineWidth, width, ElementEditor::Follows::kBox);
    });
}

void CCDPropertiesSubView::lineWidthSliderMoved(QSlider* slider, QLineEdit* field)
{
    const double width = CCDGraphicSubView::lineWidthOfMark(slider->value());
    applyLineWidth(width);
    showNumber(field, width);
}

void CCDPropertiesSubView::lineWidthTyped(QLineEdit* field, QSlider* slider)
{
    const std::optional<double> typed =
        checkedNumber(field->text(), {swTr("Line Width"), 0, kMaximumLineWidth});
    if (!typed) {
        updateWithView(m_docView);
        return;
    }
    applyLineWidth(*typed);
    // Without the blocker, a slider wired to lineWidthSliderMoved would report its new mark and
    // overwrite the typed width with the width of that mark.
    const QSignalBlocker quiet(slider);
    slider->setValue(CCDGraphicSubView::convertLineWidthToSliderMark(*typed));
}

std::shared_ptr<Image> CCDPropertiesSubView::choosePicture(const QString& panel, const QString& directory,
                                                           const QString& prefix, QString* chosen) const
{
    FilePanelRequest request;
    request.name = panel;
    request.directory = directory;
    request.usualFolder = QStandardPaths::PicturesLocation;
    request.window = window();
    const FilePanelResult result = DialogRunner::runOpenPanel(request);
    // Cancelling ends quietly; only a file that fails to load raises the alert. The chosen path is
    // written on success alone, so the caller's string is otherwise untouched.
    if (result.code != DialogRunner::OKButton || result.paths.isEmpty())
        return nullptr;
    const QString path = result.paths.constFirst();
    QString error;
    std::shared_ptr<Image> image = Image::fromFile(path, &error);
    if (image) {
        image->setName(prefix + path);
        if (chosen)
            *chosen = path;
        return image;
    }
    AlertRequest alert;
    alert.name = QStringLiteral("UnreadablePicture");
    alert.messageText = swTr("UNREADABLE_PICTURE").arg(QFileInfo(path).fileName());
    alert.informativeText = Image::refusalText(error);
    alert.window = window();
    DialogRunner::runAlert(alert);
    return nullptr;
}

void CCDPropertiesSubView::onTyped(QLineEdit* field, std::function<void()> action)
{
    connect(field, &QLineEdit::editingFinished, this, [field, action = std::move(action)] {
        // editingFinished comes for Return and can come again when focus leaves, even if nothing
        // was typed; the modified flag tells real edits apart.
        if (!field->isModified())
            return;
        // Cleared before the action, because an alert opened by it can take the focus and make the
        // field finish editing a second time.
        field->setModified(false);
        action();
    });
}

void CCDPropertiesSubView::onSlider(QSlider* slider, std::function<void()> action)
{
    connect(slider, &QSlider::valueChanged, this, std::move(action));
    connect(slider, &QSlider::sliderPressed, this, [this] {
        UndoManager* undo = undoManager();
        // The manager is remembered so that the release closes the group where it was opened, even
        // if the page has moved to another canvas during the drag.
        m_sliderUndo = undo;
        if (undo)
            undo->beginUndoGrouping();
    });
    connect(slider, &QSlider::sliderReleased, this, [this] {
        auto* undo = static_cast<UndoManager*>(m_sliderUndo.data());
        // Nothing is closed when the drag began without a canvas, when the manager has been
        // destroyed since, or when its groups are already closed.
        if (undo && undo->groupingLevel() > 0)
            undo->endUndoGrouping();
        m_sliderUndo = nullptr;
    });
}

void CCDPropertiesSubView::showNumber(QLineEdit* field, double value)
{
    showRounded(field, value, decimalsOfMeasurementUnit(kPointUnit));
}

void CCDPropertiesSubView::showLength(QLineEdit* field, double shown)
{
    showRounded(field, shown, decimalsOfMeasurementUnit(CAEnvironment::measurementUnits()));
}

float CCDPropertiesSubView::snapAngle(float degrees)
{
    // The limits are exclusive and the sign is kept: 86 becomes 90, -93 becomes -90 and 4 becomes
    // 0, while 85 and 5 stay. 180 has no snap.
    const float size = std::fabs(degrees);
    if (size > 85 && size < 95)
        return degrees > 0 ? 90.0f : -90.0f;
    if (size < 5)
        return 0.0f;
    return degrees;
}

double CCDPropertiesSubView::wrapAngle(double degrees)
{
    // The remainder first: truncating a huge angle to an integer would overflow.
    double a = std::trunc(std::fmod(degrees, 360.0));
    // 270 becomes -90, and -190.7, cut to -190, becomes 170. Exactly 180 and -180 both stay as
    // they are.
    if (std::fabs(a) > 180)
        a = a > 0 ? a - 360 : a + 360;
    return a == 0 ? 0.0 : a;
}

} // namespace sw
