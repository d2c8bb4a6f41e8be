#pragma once
// The Design Element page: the current design element rather than the
// selection: its type with a preview, paper format, centre hole, margins at
// the inner and outer diameter, and whether text wraps around objects.
#include "inspector/CCDPropertiesSubView.h"

#include <functional>
#include <memory>

namespace Ui {
class DocumentSubView;
}

class CFTCDDocument;
class QMenu;

namespace sw {

class CCDDocumentSubView : public CCDPropertiesSubView
{
    Q_OBJECT
public:
    // The design-element type menu the page offers belongs to the document window, which
    // app/Services.cpp hands the page at start-up; unset, the page lists no types and its
    // paper button does nothing.
    struct TypeMenu
    {
        // Adds the element types to the menu, each item sending the selector to the target.
        std::function<void(QMenu* menu, QObject* target, const QString& selector)> fillPopup;
        // The paper chooser offering Replace on the canvas (add false).
        std::function<void(QObject* canvas, bool add)> designElementFromPaper;
    };
    static void setTypeMenu(TypeMenu menu);

    // The preview picture of a design-element type.
    static QString previewImageName(int type);
    // The margins' upper limits in points: half the chosen hole, a tenth of the outer diameter.
    static double innerMarginLimit(const CFTCDDocument& element, bool smallHole);
    static double outerMarginLimit(const CFTCDDocument& element);

    explicit CCDDocumentSubView(QWidget* parent = nullptr);
    ~CCDDocumentSubView() override;

    void updateWithView(QObject* canvas) override;
    void validateControls(bool enabled) override;
    QString displayName() const override;
    int docType() const { return m_docType; }

    void updateCustomDesignList();
    void marginOuterDiameterTextFieldAction();
    void marginInnerDiameterTextFieldAction();
    void marginOuterDiameterStepperAction();
    void marginInnerDiameterStepperAction();
    void innerDiameterMatrixAction(int column);
    void textWrapButton();
    // The paper chooser offering Replace: the chosen label becomes the current element's format.
    void btnDesignElementFromPaper();

private:
    CFTCDDocument* element() const;
    void setDesignElementImage();
    void changeMargin(bool outer, QLineEdit* field);

    std::unique_ptr<Ui::DocumentSubView> m_ui;
    int m_docType = 3;
};

} // namespace sw
