#pragma once
// One document of a document grid: its path, caption and preview.

#include <QImage>
#include <QString>

namespace sw {

class CCDDocumentCell
{
public:
    // Every change of reference asks for the preview again.
    void setImageReference(const QString& path);
    QString imageReference() const { return m_path; }
    void setImageHint(const QString& hint) { m_hint = hint; }
    QString imageHint() const { return m_hint; }
    bool isImageLoaded() const { return m_loaded; }
    bool hasFailed() const { return m_failed; }
    const QImage& preview() const { return m_preview; }

    // Reads the stored preview of the document's first design element once;
    // answers whether there is one.
    bool loadPreview();

private:
    QString m_path;
    QString m_hint;
    QImage m_preview;
    bool m_loaded = false;
    bool m_failed = false;
};

} // namespace sw
