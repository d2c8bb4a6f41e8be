#pragma once
// The Design Element page: the current design element rather than the
// selection: its type with a preview, paper format, centre hole, margins at
// the inner and outer diameter, and whether text wraps around objects.
#include "inspector/CCDPropertiesSubView.h"

#include <memory>

namespace Ui {
class DocumentSubView;
}

class CFTCDDocument;

namespace sw {

class CCDDocumentSubView : public CCDPropertiesSubView
{
    Q_OBJECT
public:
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
