#pragma once
// The sheet in which the user keeps their own data formats of one import
// pane ("CustomImportFormats" under the pane's name): named formats of
// literal text and field tokens, a record delimiter and a "group" switch.
// Each pane makes and keeps its own editor; its end goes to the pane's
// customImportFormatEditorSheetDidEnd (1 OK, 0 cancel).

#include <QDialog>
#include <QPointer>

class CCDImportMediaController;

class CCDCustomImportFormatController : public QDialog
{
    Q_OBJECT
public:
    explicit CCDCustomImportFormatController(QWidget* parent = nullptr);
    ~CCDCustomImportFormatController() override;

    // Shows the editor as a sheet on the window over the pane's formats, the
    // one with that description selected.
    void showDialogForImportController(CCDImportMediaController* pane, QWidget* window,
                                       const QString& selectedFormat);

    QString formatName() const;
    QString delimiter() const;
    QString formatString() const;
    void setFormatString(const QString& format);

private:
    QPointer<CCDImportMediaController> m_importView;
};
