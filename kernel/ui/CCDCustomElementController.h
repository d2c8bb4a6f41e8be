#pragma once
// The custom design-element dialog (CustomElementDialog.ui): the user adds,
// renames, reshapes, resizes and removes the custom design elements of the
// shared CCDCustomElementList and sees each one's outline. Edits change the list
// in memory at once; OK stores it, rebuilds the catalogue's custom formats and
// posts "Custom Desing List Changed"; Cancel reloads the stored list. Callers run
// window() modally: OK ends it with 2, Cancel with 0.
//
// The controller is also the element table's model: column 0 the outline icon,
// column 1 the editable name. Each value field is a spin box, which serves as
// field and stepper; its range holds the unit's limits.
//
// Showing an element never writes it: only an edit does (a value, the shape, a
// new element). A field whose value still shows the stored length unchanged
// keeps that length, so lengths are not rewritten through rounded fields.

#include <QAbstractTableModel>
#include <QImage>

#include <array>
#include <memory>
#include <utility>

class CCDCustomElement;
class CCDCustomElementList;
class QButtonGroup;
class QDialog;
class QDoubleSpinBox;
namespace Ui {
class CustomElementDialog;
}

class CCDCustomElementController : public QAbstractTableModel
{
    Q_OBJECT
public:
    // The shared controller, made with its dialog on first use.
    static CCDCustomElementController& sharedCustomElementController();
    // Deletes the shared controller and its dialog (tests).
    static void resetShared();

    CCDCustomElementController();
    ~CCDCustomElementController() override;

    QDialog* window() const;

    // Adds an element when the list is empty, enables the controls and selects
    // the element called name (the last one of that name).
    void prepareToRun(const QString& name);

    // ---- actions
    void btnAdd();
    void btnRemove();
    void btnOk();
    void btnCancel();
    void btnRectangularOrCircle();
    void changeUnits();
    void changeDesignParameters() { textChanged(); }

    // ---- the element table
    int numberOfRowsInTableView() const;
    // Column 1: the name; column 0: the icon.
    QVariant objectValueForTableColumn(int column, int row) const;
    // Renames the element; false (name kept, the user told) for an empty name,
    // a built-in type key or another element's name.
    bool setObjectValue(const QVariant& value, int column, int row);
    void tableViewSelectionDidChange();
    // The selected row; -1 when none.
    int selectedDesignIndex() const;

    // The outline in grey on a transparent 20 x 20 image; empty without extent.
    static QImage iconForElement(const CCDCustomElement& element);

    // ---- showing and storing
    void updateControls();
    void extractElementAtIndex(int index);
    void rearrangeTextEditFormattersForElement(int index);
    void storeElementAtIndex(int index);
    void textChanged();
    void updatePreView();

    // ---- QAbstractTableModel
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    enum Field {
        Width,
        Height,
        CornerRadius,
        HoleDiameterRect,
        OuterDiameterCirc,
        InnerDiameter,
        FieldCount
    };
    // What a field showed after the last show or store, and whether that was the
    // stored length itself (not a default for 0, not pulled into the limits).
    struct Shown
    {
        double value = 0;
        bool isStoredLength = false;
    };

    static CCDCustomElementList& list();
    QDoubleSpinBox* field(Field which) const;
    void connectControls();
    void setShapeControls(bool rectangular);
    void setUnitControls(int unit);
    void recordShown(const std::array<double, FieldCount>& lengths,
                     const std::array<double, FieldCount>& unclamped);
    // Writes the field's value unless it still shows the stored length.
    void storeField(Field which, CCDCustomElement& element, double factor,
                    void (CCDCustomElement::*setter)(double));
    void selectRow(int row);
    void deselectAll();
    // Commits a value typed but not yet entered.
    void commitEditing();
    void discardEdits();
    void refuse(const QString& message);

    std::unique_ptr<QDialog> m_window;
    std::unique_ptr<Ui::CustomElementDialog> m_ui;
    QButtonGroup* m_designType = nullptr;
    std::array<Shown, FieldCount> m_shown;
    std::array<std::pair<double, double>, FieldCount> m_interfaceRange{};
    bool m_updating = false;
    bool m_takingDown = false;
};
