#pragma once
// The file list of the folder and disc-catalogue sheets: shows a FileRecordList
// in a table, sorts it by header clicks, filters it by the search field's text,
// keeps the table's selection and the list's in step and enables the import
// button while rows are shown.

#include <QObject>

#include <functional>

class QIcon;
class QLineEdit;
class QPushButton;
class QTableView;
class FileRecordTableModel;

namespace sw {
class FileRecordList;
}

class FileRecordTable : public QObject
{
    Q_OBJECT
public:
    // The icon shown beside a record's name.
    using IconOf = std::function<QIcon(const QString& path)>;

    FileRecordTable(sw::FileRecordList& files, QTableView* table, QLineEdit* search, QPushButton* import,
                    IconOf iconOf, QObject* parent = nullptr);
    ~FileRecordTable() override;

    // Shows the list again after its sources, filter or order changed,
    // selecting what it keeps selected.
    void reload();
    // Deselects every row (a click in the folders or discs).
    void deselectAll();

    static constexpr int kIconSize = 16;
    // The workspace icon of a path, and the one of plain files, drawn at 16 x 16.
    static QIcon pathIcon(const QString& path);
    static QIcon plainFileIcon();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Narrows the columns beside the name so that all of them show in the view.
    void fitColumns();
    void tableSelectionChanged();
    void headerClicked(int section);

    sw::FileRecordList& m_files;
    QTableView* m_table;
    // Compared, never called: it is watched while the table is being destroyed.
    const QObject* m_viewport = nullptr;
    QPushButton* m_import;
    FileRecordTableModel* m_model;
    int m_sortSection;
    bool m_showing = false;
};
