#pragma once
// The custom paper-format editor: a page (the list shows it in the paper
// chooser's window in place of the chooser) with the format's name, paper
// size or custom width and height, the disc-tray flag, the label palette and
// the sheet on which label positions are dropped, chosen, moved, typed,
// turned and removed. Edits change the format at once; the list settles on
// OK or Cancel whether they are kept. Typed lengths in the user's unit.

#include <QObject>
#include <QPointF>
#include <QPointer>

#include <functional>
#include <memory>

class CCDCustomPaperView;
class CCDLabelMatrix;
class CCDPaperFormat;
class QDialog;
class QWidget;

namespace Ui {
class CustomPaperEditor;
}

class CCDCustomPaperFormatEditor : public QObject
{
    Q_OBJECT
public:
    // The list that opened the editor.
    class Host
    {
    public:
        virtual ~Host() = default;
        virtual void showPageWithIndex(int index) = 0;
        // False: the editor stays open with its edits.
        virtual bool editorPageDidEnd(int code, const std::shared_ptr<CCDPaperFormat>& format) = 0;
    };

    // The custom design-element dialog, which lives with the kernel's dialogs: app/Services.cpp
    // hands the editor one at start-up, ready to run; unset, the element list's button does nothing.
    static void setElementListDialog(std::function<QDialog*()> prepared);

    explicit CCDCustomPaperFormatEditor(Host* host, QObject* parent = nullptr);
    ~CCDCustomPaperFormatEditor() override;

    QWidget* page() const { return m_page.data(); }
    CCDCustomPaperView* paperView() const { return m_paperView; }
    CCDLabelMatrix* labelMatrix() const { return m_labelMatrix; }

    void startEditorSheetWithPaperFormat(const std::shared_ptr<CCDPaperFormat>& format);
    CCDPaperFormat* paperFormat() const { return m_paperFormat.get(); }
    const std::shared_ptr<CCDPaperFormat>& sharedPaperFormat() const { return m_paperFormat; }

    // point: paper-view coordinates, y from the paper's bottom.
    void addLabelWithType(int type, const QString& id, const QPointF& point);
    void removeSelectedLabel();
    void rotateSelectedLabel();
    // dy grows downwards.
    void moveSelectedLabel(double dx, double dy);
    void selectLabelAtIndex(int index);
    int indexOfSelectedLabel() const;
    void updateControls();
    void updateMeasurementControls();

    // ---- actions
    void okBtn();
    void cancelBtn();
    void paperSizePopUp();
    void customPaperSizeChange();
    void directPrintingBtn();
    void nameField();
    void labelPositionChange();
    void zoomSlider();
    void zoomIn();
    void zoomOut();
    void printOutlinesBtn();
    void sendPaperMail();
    void editElementList();

private:
    void awake();
    static double unitFactor();

    Host* m_host;
    // Owned; a window the page is shown in may take it over and delete it first.
    QPointer<QWidget> m_page;
    std::unique_ptr<Ui::CustomPaperEditor> m_ui;
    CCDCustomPaperView* m_paperView = nullptr;
    CCDLabelMatrix* m_labelMatrix = nullptr;
    std::shared_ptr<CCDPaperFormat> m_paperFormat;
    bool m_updating = false;
};
