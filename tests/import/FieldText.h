#pragma once
// Texts with data fields written out for comparison: each run carrying
// "FTTextTag" as "[characters:tag]", plain text as it is; and the custom field
// list as the application wires it into the text-tag table.

#include "foundation/CAEnvironment.h"
#include "import/ImportRecordFormatter.h"
#include "platform/text/AttributedString.h"
#include "text/CCTextTagAttribute.h"
#include "text/SystemAttributeName.h"

namespace sw::test {

inline QString describeFields(const sw::AttributedString& text)
{
    QString out;
    const auto runs = text.attributeRuns(sw::AttributeName::TextTag, sw::TextRange(0, text.length()));
    for (const sw::AttributeValueRun& run : runs) {
        const QString characters = text.string().mid(run.range.location, run.range.length);
        const auto tag = CCTextTagAttribute::fromAttribute(run.value);
        out += tag ? QStringLiteral("[%1:%2]").arg(characters).arg(tag->tag()) : characters;
    }
    return out;
}

// The formatter's custom fields, named in the environment's text-tag table.
inline void useCustomFields(const QStringList& fields = {})
{
    ImportRecordFormatter::setCustomFields(fields);
    ImportRecordFormatter::installCustomFieldsSource();
}

inline void dropCustomFields()
{
    ImportRecordFormatter::setCustomFields({});
    CAEnvironment::setCustomFieldsSource(nullptr);
}

} // namespace sw::test
