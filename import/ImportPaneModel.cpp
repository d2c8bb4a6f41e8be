/*
 * Holds the state behind an import pane and moves records from a finished sheet to formatted text.
 * directoryImportSheetDidEnd fetches the records, stores them through setImportedList and then
 * rebuilds the formats and tags; importData later formats what was stored. The rebuilding reads
 * the Kilnery and imported flags, so it has to come after setImportedList, which does not do it
 * itself. The title of the last chosen format is shared by all panes.
 */
#include "import/ImportPaneModel.h"

#include "foundation/CAEnvironment.h"
#include "import/ImportFormats.h"
#include "import/ImportRecordFormatter.h"
#include "import/ImportSheet.h"
#include "platform/Defaults.h"

namespace {

QString& lastTitle()
{
    static QString title;
    return title;
}

int sourceTypeOf(const QString& paneName)
{
    if (paneName == ImportFormats::VideoPane)
        return ImportPaneModel::Video;
    if (paneName == ImportFormats::PhotoPane)
        return ImportPaneModel::Photo;
    if (paneName == ImportFormats::FinderPane)
        return ImportPaneModel::DataAndFiles;
    if (paneName == ImportFormats::TextFilePane)
        return ImportPaneModel::TextFile;
    // Music is also the answer for a name that matches none of the panes above.
    return ImportPaneModel::Music;
}

} // namespace

ImportPaneModel::ImportPaneModel(const QString& paneName, const sw::Defaults& defaults)
    : m_paneName(paneName), m_dataSourceType(sourceTypeOf(paneName))
{
    // This clears the shared title, so creating one pane also affects what lastFormatTitle answers
    // for panes that already exist.
    lastTitle().clear();
    validateDataFormats(defaults);
    validateTextTagAttributes();
}

ImportPaneModel::ImportPaneModel(const QString& paneName)
    : ImportPaneModel(paneName, sw::Defaults::standard())
{
}

void ImportPaneModel::validateDataFormats(const sw::Defaults& defaults)
{
    m_formats = ImportFormats::validateDataFormats(m_paneName, defaults, m_kilnery);
}

void ImportPaneModel::validateDataFormats()
{
    validateDataFormats(sw::Defaults::standard());
}

void ImportPaneModel::chooseFormat(const ImportFormat& format)
{
    m_format = format.format;
    m_delimiter = format.delimiter;
    lastTitle() = format.description;
}

QString ImportPaneModel::lastFormatTitle()
{
    return lastTitle();
}

void ImportPaneModel::setLastFormatTitle(const QString& title)
{
    lastTitle() = title;
}

void ImportPaneModel::validateTextTagAttributes()
{
    switch (m_dataSourceType) {
    case Music:
        // A disc project's tracks name their artists but no album, composer, year or genre.
        m_tags = m_kilnery ? QList<int>{22, 19, 12, 13, 18} : QList<int>{22, 19, 12, 13, 14, 15, 16, 17, 18};
        break;
    case Photo:
        m_tags = {22, 6, 10};
        break;
    case DataAndFiles:
        m_tags = {22, 1, 2, 3};
        break;
    case TextFile: {
        m_tags.clear();
        // The custom fields are not held by this pane, so until it has imported something itself
        // they say nothing about its records, and no tags are offered.
        if (!m_imported)
            break;
        m_tags.append(22);
        // Custom tags are numbered consecutively from firstCustomTextTag; the cap keeps a file
        // with more columns from running past the last of them. Three columns give four tags: 22
        // and the first three custom ones.
        const qsizetype columns = std::min<qsizetype>(ImportRecordFormatter::customFields().size(),
                                                      CAEnvironment::customTextTagCount);
        for (qsizetype i = 0; i < columns; ++i)
            m_tags.append(CAEnvironment::firstCustomTextTag + int(i));
        break;
    }
    default:
        m_tags.clear();
    }
}

QString ImportPaneModel::fieldTableValue(const QString& column, int row) const
{
    if (column == QLatin1String("number"))
        return QString::number(row + 1);
    // A row out of range gives an empty string that is not null, unlike the null string for an
    // unknown column.
    if (column == QLatin1String("name"))
        return row >= 0 && row < m_tags.size() ? CAEnvironment::labelForTextTagAttribute(m_tags.at(row))
                                               : QStringLiteral("");
    return QString();
}

QList<int> ImportPaneModel::tagsOfRows(const QList<int>& rows) const
{
    QList<int> tags;
    // Rows out of range are skipped, so the answer can be shorter than the list given; a repeated
    // row repeats its tag.
    for (int row : rows)
        if (row >= 0 && row < m_tags.size())
            tags.append(m_tags.at(row));
    return tags;
}

void ImportPaneModel::setImportedList(const QVariantList& records, bool kilneryProject)
{
    m_records = records;
    // An empty list clears the records but leaves the imported and Kilnery flags, the format and
    // the delimiter as they were.
    if (records.isEmpty())
        return;
    m_imported = true;
    m_kilnery = kilneryProject;
    // A format already chosen survives a new import. Otherwise the first built-in one is taken and
    // the delimiter is reset with it; a video pane has no built-ins, so its format stays empty.
    if (m_format.isEmpty()) {
        const QList<ImportFormat> builtIns = ImportFormats::builtInFormats(m_paneName);
        if (!builtIns.isEmpty())
            m_format = builtIns.first().format;
        m_delimiter = QStringLiteral("\n");
    }
}

const ImportDataSource* ImportPaneModel::directoryImportSheetDidEnd(ImportSheet* sheet, int result,
                                                                    const sw::Defaults& defaults)
{
    // A closed sheet changes nothing, not even the formats and tags.
    if (!sheet || result == ImportSheetClosed)
        return nullptr;
    const QVariantList records =
        m_dataSourceType == TextFile ? sheet->getDataOfRows(result == ImportSheetAllRows) : sheet->getData();
    const ImportDataSource* refill = nullptr;
    if (!records.isEmpty()) {
        // Only a sheet that delivers becomes the source: the pictures of the
        // earlier import stay with the records they belong to.
        m_dialogControllerId = sheet->tag();
        // The Kilnery flag is left at its default here, so records from a sheet end an earlier
        // Kilnery import, and the rebuilding below offers the artist and album formats again.
        setImportedList(records);
        // The answer is a borrowed pointer to the sheet or to this pane, so it must not outlive
        // either. The cast gives both branches a common type.
        if (sheet->automaticallyRearrangeDataHolders())
            refill = m_dataSourceType == TextFile ? static_cast<const ImportDataSource*>(this) : sheet;
    }
    // Runs after an empty delivery too, so formats edited in the meantime still reach the menu.
    validateDataFormats(defaults);
    validateTextTagAttributes();
    return refill;
}

const ImportDataSource* ImportPaneModel::directoryImportSheetDidEnd(ImportSheet* sheet, int result)
{
    return directoryImportSheetDidEnd(sheet, result, sw::Defaults::standard());
}

sw::AttributedString ImportPaneModel::importData()
{
    if (m_records.isEmpty())
        return sw::AttributedString();
    // Video records are plain lines that bypass the format and delimiter; each gets a newline, the
    // last one included, so "A" and "B" give "A\nB\n".
    if (m_dataSourceType == Video) {
        QString text;
        for (const QVariant& line : std::as_const(m_records))
            text += line.toString() + u'\n';
        return sw::AttributedString(text);
    }
    sw::AttributedString text = ImportRecordFormatter::formatList(m_records, m_format, m_delimiter);
    // Done after formatList, so that the tags are counted from the custom fields as they stand
    // once the records are formatted.
    if (m_dataSourceType == TextFile)
        validateTextTagAttributes();
    return text;
}
