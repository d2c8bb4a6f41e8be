#pragma once
// The Text page: alignment, lists, font size, character, line and paragraph
// spacing, inset and colour of the selected texts; direction and angle of
// texts on a circle; the data fields of a linked text and its columns.
#include "inspector/CCDPropertiesSubView.h"

#include <array>
#include <memory>

enum class Property;
class QAction;
class QMenu;

namespace Ui {
class TextSubView;
}

namespace sw {

class TextEditor;

class CCDTextSubView : public CCDPropertiesSubView
{
    Q_OBJECT
public:
    // A row of the data-field table.
    struct DataField
    {
        int textTag;
        QString description;
    };

    explicit CCDTextSubView(QWidget* parent = nullptr);
    ~CCDTextSubView() override;

    void updateWithView(QObject* canvas) override;
    void validateControls(bool enabled) override;
    QString displayName() const override;
    bool colorActive() const override;
    void deactivateColorWells() override;
    void setFontSizeControls(float size) override;

    float oldTextSize() const { return m_oldTextSize; }
    const std::vector<DataField>& importDataFields() const { return m_importDataFields; }
    QMenu* listsMenu() const { return m_listsMenu; }

    void alignRadio(int tag);
    void listsPopUpButton(QAction* item);
    void textSizeSliderAction();
    void textSizeTextFieldAction();
    void showFontsButton();
    // The font manager's change, sent while the page holds the focus, goes on to the canvas.
    Q_INVOKABLE void changeFont(QObject* sender);
    void circleTextDirection();
    void circleTextAngle(QObject* sender);
    void defaultArrangement();
    void columnsArrangement();
    void tableViewSelectionDidChange();

private:
    // A spacing or inset typed (or stepped) in points.
    struct Spacing
    {
        Property property;
        const char* fieldName;
        double minimum;
        const char* circleNotification; // posted per circle text, or null
    };
    void spacingChange(const Spacing& spacing, QLineEdit* field);
    // The one selected component's spacings, inset, angle, direction, colour and alignment.
    void showComponent(CFTComponent& first);
    // The size, colour, alignment and spacings at the caret of a text edited in place.
    void showEditedText(const TextEditor& editor);
    // Character, line, before- and after-paragraph spacing in their fields and steppers.
    void showSpacings(const std::array<double, 4>& values);
    void showAlignment(int tag);
    void applyFontSize(float size);
    void returnKeysToEditedText();
    void showDataFields(CFTComponent* first);

    std::unique_ptr<Ui::TextSubView> m_ui;
    QMenu* m_listsMenu = nullptr;
    float m_oldTextSize = 0;
    std::vector<DataField> m_importDataFields;
};

} // namespace sw
