#pragma once
// The base of the properties window's pages. A page shows the selection of the
// canvas it was last given (a refresh only shows: values are set with signals
// blocked) and changes it through the canvas's commands, one per selected
// component, named once as one undo step.
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class CFTComponent;
class EditingCanvas;
class ElementEditor;
class QLineEdit;
class QSlider;

namespace sw {

class Image;
class UndoManager;

// Limits of a typed number, in the unit it is typed in.
struct NumberRange
{
    QString field; // the field's name in the refusal
    double minimum;
    double maximum;
};

class CCDPropertiesSubView : public QWidget
{
    Q_OBJECT
public:
    // Labels with this tag (the "tag" property) show the unit's name.
    static constexpr int kUnitLabelTag = 901;

    explicit CCDPropertiesSubView(QWidget* parent = nullptr);

    // Shows the selection of that canvas; null or anything but a canvas disables the page.
    virtual void updateWithView(QObject* canvas);
    virtual void validateControls(bool enabled);
    virtual QString displayName() const { return QStringLiteral("Properties"); }
    virtual bool colorActive() const { return false; }
    // Lets go of the colour panel (the page is being left).
    virtual void deactivateColorWells() {}
    virtual void setFontSizeControls(float) {}
    // Unit labels and stepper increments (5 points) in the user's unit.
    void updateMeasurementControls();

    // Points to the user's unit.
    static double unitFactor();
    // A typed number in the user's locale, then in C; none when neither reads
    // it as a finite number.
    static std::optional<double> readNumber(const QString& text);
    // The typed number within the range, else an alert naming field and range and none.
    std::optional<double> checkedNumber(const QString& text, const NumberRange& range) const;

    EditingCanvas* docView() const;
    // The same canvas as the object updateWithView takes.
    QObject* canvasObject() const;

    // Shows a number in the user's locale, to hundredths (points, degrees,
    // percentages) and without needless digits.
    static void showNumber(QLineEdit* field, double value);
    // Shows a length already in the user's unit to that unit's precision.
    static void showLength(QLineEdit* field, double shown);
    // A rotation slider's value near a right angle or 0 snaps to it.
    static float snapAngle(float degrees);
    // A typed angle as whole degrees within -180 to 180.
    static double wrapAngle(double degrees);

protected:
    // The canvas when it is one; a closed canvas counts as none.
    static EditingCanvas* asCanvas(QObject* canvas);
    // The page's fields hand the canvas the edit keys they have no use for (undo and the clipboard).
    void setDocView(EditingCanvas* canvas);
    // The canvas's selection in order (empty without a canvas).
    std::vector<CFTComponent*> selection() const;
    UndoManager* undoManager() const;
    // Sends the selector with the value for the component: to the canvas when it
    // answers, else along the responder chain. False when nothing answered.
    bool sendCommand(const QString& selector, const QVariant& value, CFTComponent* component) const;
    // The same command for each selected component, in order; the count sent.
    int sendToSelection(const QString& selector, const QVariant& value) const;
    // Sends a canvas action with the control as sender, the same way (a text edited in
    // place on the canvas answering first).
    bool sendToCanvas(const QString& selector, QObject* sender) const;
    // The inspected canvas's editor takes the edit, which names its step; false without
    // one. The menus show the step's name after it.
    bool edit(const std::function<void(ElementEditor&)>& change) const;
    // The outline width for the selection, one named step, and for the default box.
    void applyLineWidth(double width) const;
    // A line-width slider of six marks and its field in points, each showing the other's value.
    void lineWidthSliderMoved(QSlider* slider, QLineEdit* field);
    void lineWidthTyped(QLineEdit* field, QSlider* slider);
    // Runs the open panel of that name (starting in the folder, if any) and reads
    // the chosen file, named with the prefix and its path; none when cancelled,
    // or after a message naming a file that is no picture.
    std::shared_ptr<Image> choosePicture(const QString& panel, const QString& directory,
                                         const QString& prefix, QString* path = nullptr) const;
    // The action runs when the user ends editing a field he changed.
    void onTyped(QLineEdit* field, std::function<void()> action);
    // The action runs on each user move of the slider; a drag, press to
    // release, is one undo step.
    void onSlider(QSlider* slider, std::function<void()> action);

private:
    QPointer<QWidget> m_docView;    // the canvas's widget
    QPointer<QObject> m_sliderUndo; // the manager a slider drag groups on
};

} // namespace sw
