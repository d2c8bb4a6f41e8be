#pragma once
// The paper chooser's list of the user's own formats: Create, Edit,
// Duplicate and Delete. The first three open the custom paper-format editor
// in place of the chooser; OK stores the format in the catalogue under an id
// of its own, Cancel reads the stored catalogue back (an edited format
// returns to its stored form, a new one is dropped). Main thread only.

#include "printing/ui/CCDCustomPaperFormatEditor.h"

#include <QObject>

#include <memory>

class CCDPaperFormat;
class CCDPaperSelectionController;
class QPushButton;
class QTableWidget;
class QWidget;

struct CustomPaperFormatOutlets
{
    QTableWidget* table = nullptr;
    QPushButton* create = nullptr;
    QPushButton* edit = nullptr;
    QPushButton* remove = nullptr;
    QPushButton* duplicate = nullptr;
};

class CCDCustomPaperFormatController : public QObject, public CCDCustomPaperFormatEditor::Host
{
    Q_OBJECT
public:
    CCDCustomPaperFormatController(CCDPaperSelectionController* chooser,
                                   const CustomPaperFormatOutlets& outlets, QObject* parent = nullptr);
    ~CCDCustomPaperFormatController() override;

    // The editor is made when first asked for: a chooser is made with every print sheet, and the
    // editor's page with its palette is seldom opened.
    CCDCustomPaperFormatEditor* editor();
    bool isEditorShown() const;

    void updateControls();
    void setCustomControlsEnabled(bool enabled);
    // The format of the selected row; null when none.
    std::shared_ptr<CCDPaperFormat> selectedFormat() const;
    void selectFormat(const CCDPaperFormat* format);

    // ---- actions
    void createFormat();
    void editFormat();
    void customizeFormat();
    void deleteFormat();

    // ---- the editor's host
    void showPageWithIndex(int index) override;
    bool editorPageDidEnd(int code, const std::shared_ptr<CCDPaperFormat>& format) override;

private:
    void openEditor(const std::shared_ptr<CCDPaperFormat>& format, int labelIndex);

    CCDPaperSelectionController* m_chooser;
    CustomPaperFormatOutlets m_outlets;
    std::unique_ptr<CCDCustomPaperFormatEditor> m_paperEditor;
    bool m_controlsEnabled = true;
};
