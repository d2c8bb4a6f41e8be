#pragma once
// The panels a document and its controller need from the interface: a save
// panel and an alert. The application fills them with real dialogs; tests script
// the answers. Without a hook a save panel is cancelled and an alert answers the
// button that cancels.

#include "platform/AlertButton.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QObject;

namespace sw {

enum class SaveOperation { Save, SaveAs, SaveTo };

struct SavePanelRequest
{
    SaveOperation operation = SaveOperation::SaveAs;
    QString folder;              // where the panel opens
    QString name;                // the proposed file name
    QStringList types;           // the file types offered ("SleevewrightDocumentType", ...)
    QObject* document = nullptr; // whose window the panel belongs to
    QString title;               // the command that runs the panel ("Save as Template")
};
// The chosen path, or nothing when the user cancelled.
using SavePanel = std::function<std::optional<QString>(const SavePanelRequest&)>;

struct DocumentAlertRequest
{
    QString message;
    QString information;
    AlertButtons buttons;        // the first is the default
    QString name;                // what the alert is about: "reviewChanges", "revertToSaved", "documentError"
    QObject* document = nullptr; // whose window the alert belongs to
};
// The index of the button chosen.
using AlertPanel = std::function<int(const DocumentAlertRequest&)>;

struct ExportPanelRequest
{
    QString folder;
    QString name;      // without extension
    QStringList types; // the export type names, in the format menu's order
};
struct ExportChoice
{
    QString path;
    QString type;
};
// The file and format chosen, or nothing when the user cancelled.
using ExportPanel = std::function<std::optional<ExportChoice>(QObject* document, const ExportPanelRequest&)>;

} // namespace sw
