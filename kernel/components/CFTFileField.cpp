/*
 * Turns the counter's current value into a line of a data file and shows that line, or one column
 * of it, as the field's text. SetFile stores only the path and drops the old lines; seriesBegins
 * loads them, and UpdateText then picks one for each value.
 */
#include "kernel/components/CFTFileField.h"

#include "foundation/ArchiveKeys.h"
#include "foundation/CDDArchive.h"
#include "platform/text/TextAttributes.h"

CFTFileField::CFTFileField(const CFTComponent* defaults) : CFTCounterField(defaults)
{
    Init(0, 1);
}

CFTFileField::CFTFileField(double x, double y, const CFTComponent* defaults) : CFTCounterField(x, y, defaults)
{
    Init(0, 1);
}

CFTFileField::CFTFileField(double x, double y, double width, double height, const CFTComponent* defaults)
    : CFTCounterField(x, y, width, height, defaults)
{
    Init(0, 1);
}

void CFTFileField::Init(int fieldsCount, int fieldNumber)
{
    m_fieldsCount = fieldsCount;
    m_fieldNumber = fieldNumber;
    m_textCategory = kFileDataCategory;
}

void CFTFileField::SetFile(const CDDString& path)
{
    mFile.path = path;
    // Without this, UpdateText would go on numbering by the lines of the previous file.
    mFile.lines.reset();
    ChangeLabel();
}

void CFTFileField::ChangeLabel()
{
    // A field count of 0 means the line is not split, so the label gets 0 in place of a column
    // number.
    setLabel(CDDString::initStringWithFileFieldParameters(mFile.path, m_fieldsCount > 0 ? m_fieldNumber : 0));
}

void CFTFileField::seriesBegins()
{
    // Once per series, fresh: a file that cannot be read now gives empty records.
    mFile.lines.reset();
    mFile.SetFile(mFile.path);
}

void CFTFileField::UpdateText()
{
    // Line 1 is copy 1; the records start over after the last line, in both directions.
    qint64 record = 1;
    if (mFile.lines && !mFile.lines->isEmpty()) {
        const qint64 count = mFile.lines->size();
        // Adding count keeps the remainder from going negative, as % takes the sign of its left
        // side. With 3 lines, value 4 gives record 1 and value 0 gives (-1 + 3) % 3 + 1 = 3.
        record = ((m_currentValue - 1) % count + count) % count + 1;
    }
    const std::optional<CDDString> value =
        mFile.GetStringFromFile(static_cast<unsigned int>(record), m_fieldsCount, m_fieldNumber, mDelimiter);
    // Taken before the text is replaced, so the new record keeps the look of the old one.
    const sw::TextAttributes look = mpText.GetFontAttr(nullptr);
    mpText.setString(value.value_or(CDDString()), &look);
    ExpandByText();
}

bool CFTFileField::Serialize(const CDDArchive& archive, std::vector<CFTComponent*>* list)
{
    using namespace ArchiveKey;
    CFTCounterField::Serialize(archive, list);
    if (archive.m_bStoring) {
        archive.SetData(FileName, mFile.path);
        archive.SetData(FiledsCount, m_fieldsCount);
        archive.SetData(NumberField, m_fieldNumber);
        archive.SetData(Delimeter, mDelimiter);
        return true;
    }
    CDDString path;
    archive.GetData(FileName, path);
    archive.GetData(FiledsCount, &m_fieldsCount);
    archive.GetData(NumberField, &m_fieldNumber);
    archive.GetData(Delimeter, mDelimiter);
    // Comes after the field count and number are read, because SetFile builds the label from them.
    SetFile(path);
    ExpandByText();
    return true;
}
