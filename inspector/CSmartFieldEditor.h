#pragma once
// The smart-field sheet (SmartFieldEditor.ui): the user picks or types the
// format of a date or page smart field, with a preview of every offered
// format. One shared instance; its frame is kept under "SmartFieldEditor".
//
// OK and a double click in either table (both tag 0) end the sheet with 0,
// which the caller takes as acceptance; Cancel (tag 1) ends it with 1.
#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantMap>

#include <memory>

class CFTComponent;
class CSmartFieldEditorDelegate;
class QDialog;
class QTableWidget;
class QWidget;
namespace Ui {
class SmartFieldEditor;
}

class CSmartFieldEditor : public QObject
{
    Q_OBJECT
public:
    // A row: its label ("Description") and format ("FieldFormat").
    struct FormatRow
    {
        QString description;
        QString fieldFormat;
    };
    enum Tab { DateTab = 0, PageTab = 1 };

    static CSmartFieldEditor& sharedSmartFieldEditor();
    // Deletes the shared editor and its window (tests).
    static void resetShared();

    CSmartFieldEditor();
    ~CSmartFieldEditor() override;

    // Begins the sheet on the window. initDesc: "CreateNewField" (bool),
    // "DateTime" (date of the date previews, now when missing), "PageNumber"
    // and "PageCount" (of the page previews, 1 and 3 when missing).
    void startSmartFieldEditor(CFTComponent* component, QWidget* window, CSmartFieldEditorDelegate* delegate,
                               const QVariantMap& initDesc);
    // The format field of the selected tab.
    QString dataFormat() const;
    // Ends the sheet: 1 for a sender with a non-zero tag, else 0.
    void closeDialog(QObject* sender);
    void updateControls();

    // ---- the tables
    int numberOfRowsInTableView(const QTableWidget* table) const;
    // Column "Description": the label; any other: the preview.
    QString objectValueForTableColumn(const QTableWidget* table, const QString& column, int row) const;
    void tableViewSelectionDidChange(QTableWidget* table);

    // What a field of that tab shows with the format, for the description's
    // date or pages.
    QString exampleOf(Tab tab, const QString& format) const;

    const QList<FormatRow>& dateTimeFormats() const { return m_dateTimeFormats; }
    const QList<FormatRow>& pageFormats() const { return m_pageFormats; }
    QDialog* window() const;

private:
    void awakeFromNib();
    void showExamples();
    void reloadTable(QTableWidget* table);
    const QList<FormatRow>* rowsOf(const QTableWidget* table) const;

    std::unique_ptr<QDialog> m_window;
    std::unique_ptr<Ui::SmartFieldEditor> m_ui;
    CFTComponent* m_operObject = nullptr;
    QVariantMap m_initDesc;
    QList<FormatRow> m_dateTimeFormats;
    QList<FormatRow> m_pageFormats;
    bool m_updating = false;
};
