#pragma once
// The part of an import pane that needs no view: its name and data-source
// type, the data formats behind its popup and the chosen one, the text tags its
// field table offers, the records a sheet delivered, and what taking them does.
// The panes' widgets (popup, field table, preview) show and drive it.
//
// The pane answers the canvas's refill for its own records, so after a
// text-file import (whose sheet answers only with the all-rows flag) the pane,
// not the sheet, is the refill's sender.

#include "import/ImportDataSource.h"
#include "import/ImportFormat.h"
#include "platform/text/AttributedString.h"

#include <QList>
#include <QString>
#include <QVariantList>

namespace sw {
class Defaults;
}
class ImportSheet;

class ImportPaneModel : public ImportDataSource
{
public:
    // Data-source types.
    enum SourceType { Music = 0, Video = 3, Photo = 4, DataAndFiles = 5, TextFile = 7 };

    // A pane of that name ("iTunes", "iPhoto", "iDVD", "Finder", "Text File")
    // with its formats and offered tags; the delimiter starts as "\n". Making a
    // pane clears the title of the last format chosen in any pane; the text-file
    // pane keeps the custom field list (other windows' fields keep their labels).
    explicit ImportPaneModel(const QString& paneName, const sw::Defaults& defaults);
    explicit ImportPaneModel(const QString& paneName);

    const QString& importDataSourceName() const { return m_paneName; }
    int dataSourceType() const { return m_dataSourceType; }
    const QString& dataFormatString() const { return m_format; }
    void setDataFormatString(const QString& format) { m_format = format; }
    const QString& delimiter() const { return m_delimiter; }
    void setDelimiter(const QString& delimiter) { m_delimiter = delimiter; }

    // The menu's formats (ImportFormats::validateDataFormats).
    const QList<ImportFormat>& dataFormats() const { return m_formats; }
    void validateDataFormats(const sw::Defaults& defaults);
    void validateDataFormats();
    // A format chosen in the popup; its title becomes the shared last title.
    void chooseFormat(const ImportFormat& format);
    // The title of the last format chosen in any pane (the editor preselects it).
    static QString lastFormatTitle();
    static void setLastFormatTitle(const QString& title);

    // The field table: tag ids in order; a row's "number" (from 1) and "name"
    // (the tag's label); a null string for any other column.
    const QList<int>& textTagAttributes() const { return m_tags; }
    int numberOfTextTagAttributes() const { return int(m_tags.size()); }
    void validateTextTagAttributes();
    QString fieldTableValue(const QString& column, int row) const;
    // The tags of the given rows in the order given (what a drag of rows carries).
    QList<int> tagsOfRows(const QList<int>& rows) const;

    // Records, as the last import delivered them.
    bool hasImportedData() const { return m_imported; }
    const QVariantList& importedList() const { return m_records; }
    // The records of a music pane read from a Kilnery project: the artist and
    // album formats and the album's tags are not offered, the artist tag is.
    void setImportedList(const QVariantList& records, bool kilneryProject = false);
    bool isKilneryImport() const { return m_kilnery; }
    // The tag of the sheet that delivered the records (0 before any).
    int dialogControllerId() const { return m_dialogControllerId; }
    void setDialogControllerId(int id) { m_dialogControllerId = id; }

    // The sheet ended: takes its records (all rows for result 2) unless the
    // result is 0, chooses the first built-in format when none is chosen yet,
    // and rebuilds the formats and tags. Answers the source the data holders are
    // to be refilled from (when the sheet's check box is on), else null.
    const ImportDataSource* directoryImportSheetDidEnd(ImportSheet* sheet, int result,
                                                       const sw::Defaults& defaults);
    const ImportDataSource* directoryImportSheetDidEnd(ImportSheet* sheet, int result);

    // The records formatted with the chosen format (empty without records);
    // the text-file pane's offered tags then follow the columns.
    sw::AttributedString importData();

    // ImportDataSource: the pane's own records, no artwork.
    QVariantList getData() const override { return m_records; }
    QVariantList getArtWorks() const override { return {}; }

private:
    QString m_paneName;
    int m_dataSourceType = 0;
    QString m_format;
    QString m_delimiter = QStringLiteral("\n");
    QList<ImportFormat> m_formats;
    QList<int> m_tags;
    QVariantList m_records;
    bool m_imported = false;
    bool m_kilnery = false;
    int m_dialogControllerId = 0;
};
