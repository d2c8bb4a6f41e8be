#pragma once
// One record of a text data file on printed copies: line n of the file for
// copy n (starting over after the last line), or one column of it split at a
// delimiter. The file is read when a series starts, never when a document is
// read: opening a document that names a device or a pipe does not block.

#include "foundation/CDDFile.h"
#include "kernel/components/CFTCounterField.h"

class CFTFileField : public CFTCounterField
{
public:
    static constexpr int kFileDataCategory = 26;

    explicit CFTFileField(const CFTComponent* defaults = nullptr);
    CFTFileField(double x, double y, const CFTComponent* defaults);
    CFTFileField(double x, double y, double width, double height, const CFTComponent* defaults);

    void Init(int fieldsCount, int fieldNumber);

    compType getType() const override { return kCompText; }
    int getClassID() const override { return ComponentClass::kFileField; }
    bool Serialize(const CDDArchive& archive, std::vector<CFTComponent*>* list) override;

    // Takes the data file's path and rebuilds the label; the lines are read
    // when the next series starts.
    void SetFile(const CDDString& path);
    void ChangeLabel();

    CDDString fileName() const { return mFile.path; }
    int fieldsCount() const { return m_fieldsCount; }
    void setFieldsCount(int count) { m_fieldsCount = count; }
    int fieldNumber() const { return m_fieldNumber; }
    void setFieldNumber(int number) { m_fieldNumber = number; }
    CDDString delimiter() const { return mDelimiter; }
    void setDelimiter(const CDDString& delimiter) { mDelimiter = delimiter; }

protected:
    void UpdateText() override;
    void seriesBegins() override;

private:
    CDDFile mFile;
    int m_fieldsCount = 0;
    int m_fieldNumber = 1;
    CDDString mDelimiter;
};
