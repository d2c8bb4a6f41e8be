/*
 * Edits one pane's formats in memory between load() and store(). m_selected is either -1 or a
 * valid index into m_formats; select(), addFormat() and removeFormat() each keep it so, which lets
 * selectedFormat() and saveEdits() index the list after testing only the sign.
 */
#include "import/CustomImportFormatList.h"

#include "foundation/ConversionUtilities.h"
#include "import/ImportFormats.h"
#include "platform/Strings.h"

CustomImportFormatList::CustomImportFormatList(const QString& paneName, QList<ImportFormat> formats)
    : m_paneName(paneName), m_formats(std::move(formats))
{
}

CustomImportFormatList CustomImportFormatList::load(const QString& paneName, const sw::Defaults& defaults)
{
    return CustomImportFormatList(paneName, ImportFormats::customFormats(paneName, defaults));
}

void CustomImportFormatList::select(int row)
{
    m_selected = row >= 0 && row < count() ? row : -1;
}

int CustomImportFormatList::rowForDescription(const QString& description) const
{
    if (m_formats.isEmpty())
        return -1;
    for (int row = 0; row < count(); ++row)
        if (m_formats.at(row).description == description)
            return row;
    return 0;
}

const ImportFormat* CustomImportFormatList::selectedFormat() const
{
    // The pointer leads into m_formats, so it must not be kept across a call that adds, removes or
    // saves a format.
    return m_selected >= 0 ? &m_formats.at(m_selected) : nullptr;
}

QString CustomImportFormatList::untitledName(int exceptRow) const
{
    QStringList names;
    // The excepted row's present name does not count as taken; -1 matches no row and so excludes
    // none.
    for (int row = 0; row < count(); ++row)
        if (row != exceptRow)
            names.append(m_formats.at(row).description);
    return uniqueName(swTr("Untitled Format"), names);
}

void CustomImportFormatList::saveEdits(const ImportFormat& edited)
{
    if (m_selected < 0)
        return;
    ImportFormat format = edited;
    if (format.description.isEmpty())
        format.description = untitledName(m_selected);
    m_formats[m_selected] = format;
}

int CustomImportFormatList::addFormat()
{
    m_formats.append(ImportFormat{untitledName(-1), QString(), QStringLiteral("\n")});
    m_selected = count() - 1;
    return m_selected;
}

void CustomImportFormatList::removeFormat()
{
    if (m_selected < 0)
        return;
    m_formats.removeAt(m_selected);
    // count() is already the reduced one: removing row 2 of three gives min(2, 1), row 1, while
    // removing row 0 stays at 0.
    m_selected = m_formats.isEmpty() ? -1 : std::min(m_selected, count() - 1);
}

bool CustomImportFormatList::store(sw::Defaults& defaults) const
{
    return ImportFormats::setCustomFormats(m_paneName, m_formats, defaults);
}
