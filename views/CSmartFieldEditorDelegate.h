#pragma once
// Who receives the end of the smart-field sheet (the canvas's bridge). The
// code is 0 when the user accepted; the context is the component when the
// edit created it, else null.
class CFTComponent;

class CSmartFieldEditorDelegate
{
public:
    virtual ~CSmartFieldEditorDelegate() = default;
    virtual void smartFieldEditorSheetDidEnd(int returnCode, CFTComponent* context) = 0;
};
