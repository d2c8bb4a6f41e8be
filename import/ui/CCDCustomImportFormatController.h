#pragma once
// The sheet in which the user keeps their own data formats of one import
// pane ("CustomImportFormats" under the pane's name): named formats of
// literal text and field tokens, a record delimiter and a "group" switch.
// Each pane makes and keeps its own editor; its end goes to the pane's
// customImportFormatEditorSheetDidEnd (1 OK, 0 cancel). Nothing is stored
// before OK.

#include "import/CustomImportFormatList.h"

#include <QDialog>
#include <QPointer>

#include <memory>

namespace Ui {
class CustomImportFormatEditor;
}
class CCDImportMediaController;
class CCDDropAcceptTextField;

class CCDCustomImportFormatController : public QDialog
{
    Q_OBJECT
public:
    explicit CCDCustomImportFormatController(QWidget* parent = nullptr);
    ~CCDCustomImportFormatController() override;

    // Shows the editor as a sheet on the window over the pane's formats, the
    // one with that description selected (the first without one); a pane
    // without formats of its own starts with a new one.
    void showDialogForImportController(CCDImportMediaController* pane, QWidget* window,
                                       const QString& selectedFormat);

    QString formatName() const;
    QString delimiter() const;
    // The format field as a data-format string ("#GP" first when grouping).
    QString formatString() const;
    void setFormatString(const QString& format);

    // The working copy of the pane's formats.
    const CustomImportFormatList& formats() const { return m_formats; }
    CCDDropAcceptTextField* formatTextField() const;

    // Appends the token of the field table's selected row.
    void addField();
    void addFormat();
    void removeFormat();
    // Ends the sheet: 1 OK (the formats are stored), 0 cancel.
    void closeButton(int tag);
    void updateControls();

private:
    // The fields go into the selected format.
    void saveEdits();
    void reloadFormatsTable();
    // Loads the selected format into the fields.
    void loadSelectedFormat();
    void formatsTableSelectionChanged(int row);
    void sheetDidEnd(int code);

    std::unique_ptr<Ui::CustomImportFormatEditor> m_ui;
    QPointer<CCDImportMediaController> m_importView;
    CustomImportFormatList m_formats;
};
