#pragma once
// The named pasteboard types of drags and copies, and the MIME name each
// travels under in QMimeData: "application/x-sleevewright." followed by the
// name without its spaces.

#include <QString>

namespace sw::PasteboardTypes {

// Design elements and labels.
inline const QString DesignElement = QStringLiteral("DesignElementPBoardType");
inline const QString DesignElementIndex = QStringLiteral("DesignElementIndexPBoardType");
inline const QString DesignContainerIndex = QStringLiteral("DesignContainerIndexPBoardType");
inline const QString LabelType = QStringLiteral("LabelTypePBoardType");
inline const QString LabelName = QStringLiteral("LabelNamePBoardType");
// Catalogues.
inline const QString NamedImage = QStringLiteral("Named Image PasteBoard Type");
inline const QString Collage = QStringLiteral("Collage PasteBoard Type");
// Components and the import panes' text drags.
inline const QString ProductDocument = QStringLiteral("ProductDocumentType");
inline const QString SleevewrightDocument = QStringLiteral("SleevewrightDocumentType");
inline const QString QuiverboxAttributedText = QStringLiteral("QuiverboxAttributedText");
inline const QString DragAndDropStartX = QStringLiteral("DragAndDropStartX");
inline const QString DragAndDropStartY = QStringLiteral("DragAndDropStartY");
// Our own drag sources: the drag image's size and the pointer's offset in it,
// "width height x y" in pixels (a drop target gets no drag image).
inline const QString DragImageGeometry = QStringLiteral("Drag Image Geometry PasteBoard Type");
// Import: field tokens, data references, music tracks.
inline const QString TextTagAttributesList = QStringLiteral("Text Tag Attributes List PasteBoard Type");
inline const QString DataReference = QStringLiteral("Data Reference PasteBoard Type");
inline const QString SongsList = QStringLiteral("Songs List PasteBoard Type");

// The MIME name of a named type (any name, listed above or not).
QString mimeType(const QString& pasteboardType);
// The named type of one of the listed types' MIME names; a null string for
// any other MIME name.
QString pasteboardType(const QString& mimeType);

} // namespace sw::PasteboardTypes
