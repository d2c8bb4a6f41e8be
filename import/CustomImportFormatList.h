#pragma once
// The format editor's working copy of one pane's own formats: the rows of its
// formats table, the selected row, and what adding, removing and saving do.
// Nothing reaches "CustomImportFormats" before store().

#include "import/ImportFormat.h"

#include <QList>
#include <QString>

namespace sw {
class Defaults;
}

class CustomImportFormatList
{
public:
    explicit CustomImportFormatList(const QString& paneName, QList<ImportFormat> formats = {});
    // The formats stored under the pane's name.
    static CustomImportFormatList load(const QString& paneName, const sw::Defaults& defaults);

    const QString& paneName() const { return m_paneName; }
    const QList<ImportFormat>& formats() const { return m_formats; }
    int count() const { return int(m_formats.size()); }
    bool isEmpty() const { return m_formats.isEmpty(); }

    // -1 when no row is selected.
    int selectedRow() const { return m_selected; }
    // Out-of-range rows select none.
    void select(int row);
    // The first row with that description; row 0 when none has it; -1 without rows.
    int rowForDescription(const QString& description) const;
    const ImportFormat* selectedFormat() const;

    // The editor's fields go into the selected format; nothing without a
    // selected row. An empty name becomes a new "Untitled Format" name, so a
    // saved format never turns into a menu separator.
    void saveEdits(const ImportFormat& edited);
    // Appends a new format named "Untitled Format" ("Untitled Format 1", ... when
    // taken) with an empty format and "\n", and selects it.
    int addFormat();
    // Removes the selected format and selects the same row, or the last one when
    // the removed row was last; nothing without a selected row.
    void removeFormat();

    // Writes the list under the pane's name and synchronises the defaults.
    bool store(sw::Defaults& defaults) const;

private:
    QString untitledName(int exceptRow) const;

    QString m_paneName;
    QList<ImportFormat> m_formats;
    int m_selected = -1;
};
