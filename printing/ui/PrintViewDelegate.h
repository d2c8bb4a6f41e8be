#pragma once
// What a window that embeds the paper chooser is told when the user adds,
// replaces or cancels there.

class CCDPaperFormat;

class PrintViewDelegate
{
public:
    virtual ~PrintViewDelegate() = default;
    // The chosen format (null: none) and its paper-size type.
    virtual void setPaperFormat(const CCDPaperFormat* format, int sizeType) = 0;
    // Back to the embedding window's own content.
    virtual void hidePaperFormats() = 0;
};
