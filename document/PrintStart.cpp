/*
 * Settles which paper a print starts with, working down from the design element's type to its
 * stored paper name, the attached drives and finally the environment's lookup. Custom elements,
 * and elements without a paper name whose preferred paper is a plain one, leave early and never
 * reach the drive logic. The later path adjusts type, paper and media type in local variables, so
 * the element itself is not changed. Besides its result, the choice can write the document's
 * print-info paper size and the media type default.
 */
#include "document/PrintStart.h"

#include "document/CCDDocument.h"
#include "foundation/CAEnvironment.h"
#include "kernel/catalogues/CCDPaperFormat.h"
#include "kernel/document/CFTCDDocument.h"
#include "platform/Defaults.h"
#include "printing/DiscDrivePresence.h"

#include <QStringList>

const QString PrintStart::kUSPlain = QStringLiteral("US Plain");
const QString PrintStart::kA4Plain = QStringLiteral("A4 Plain");

namespace {

const QString kMediaType = QStringLiteral("FTMediaType");
constexpr int kUSLetterSize = 1;
constexpr int kA4Size = 3;

void resetMediaType(int* mediaType)
{
    sw::Defaults& defaults = sw::Defaults::standard();
    defaults.setInteger(0, kMediaType);
    defaults.synchronizeInBackground();
    *mediaType = 0;
}

PrintStartChoice plainPaper(CCDDocument& document, const QString& paperID, int sizeType)
{
    document.setPrintInfoPaperSize(CCDPaperFormat::paperSizeBySizeType(sizeType));
    PrintStartChoice choice;
    choice.paperID = paperID;
    choice.plainPaper = true;
    return choice;
}

} // namespace

DiscDrives DiscDrives::present()
{
    DiscDrives drives;
    drives.lightScribe = isLightScribeDevicePresent();
    // LightScribe wins when both kinds are attached: the second probe is then not run, so at most
    // one flag is set.
    drives.labelFlash = !drives.lightScribe && isLabelFlashDevicePresent();
    return drives;
}

void PrintStart::copyPrintOptions(sw::PrintInfo& printInfo)
{
    const sw::Defaults& defaults = sw::Defaults::standard();
    for (const QString& key : {QStringLiteral("DottedMark"), QStringLiteral("CutLines")})
        printInfo.dictionary.insert(key, defaults.boolForKey(key));
}

PrintStartChoice PrintStart::choose(CCDDocument& document, const DiscDrives& drives)
{
    const CFTCDDocument* element = document.ftDocument();
    // Without an element the choice is empty and the document's paper size stays as it was.
    if (!element)
        return {};
    int type = element->getDocumentType();
    if (type == kDocumentCustomElement)
        return plainPaper(document, kUSPlain, kUSLetterSize);

    const QString preferred = document.preferredPaperID();
    QString paperID = element->format().paperFormatName.string();
    // A plain paper chosen last counts only while the element names no paper of its own.
    if (!preferred.isEmpty() && paperID.isEmpty()) {
        if (preferred == kUSPlain)
            return plainPaper(document, kUSPlain, kUSLetterSize);
        if (preferred == kA4Plain)
            return plainPaper(document, kA4Plain, kA4Size);
    }

    QStringList otherIDs;
    for (unsigned i = 0; i < document.designElementsCount(); ++i) {
        const CFTCDDocument* other = document.designByIndex(i);
        if (other && !other->format().paperFormatName.isEmpty())
            otherIDs.append(other->format().paperFormatName.string());
    }
    int mediaType = int(sw::Defaults::standard().integerForKey(kMediaType));
    if (drives.lightScribe) {
        // A disc label matches none of these names and keeps both its stored paper and the stored
        // media type; types that are not for discs set the media type back to 0.
        if (type == kDocumentLightScribeFull)
            paperID = QStringLiteral("LightScribe Full Label");
        else if (type == kDocumentLightScribeContent)
            paperID = QStringLiteral("LightScribe Content Label");
        else if (type == kDocumentLightScribeTitle)
            paperID = QStringLiteral("LightScribe Title Label");
        else if (type != kDocumentDiscLabel)
            resetMediaType(&mediaType);
    } else if (drives.labelFlash) {
        if (type == kDocumentLabelFlashFull)
            paperID = QStringLiteral("Labelflash™ Full Label");
        else if (type != kDocumentDiscLabel)
            resetMediaType(&mediaType);
    } else {
        // The test covers every type numbered between the two ends, so a type added between them
        // would also become a disc label here.
        if (type >= kDocumentLightScribeFull && type <= kDocumentLabelFlashFull) {
            // Placed like a disc label on paper.
            mediaType = 0;
            paperID.clear();
            type = kDocumentDiscLabel;
        }
        // On the writer thread: a print does not wait for the settings file.
        sw::Defaults& defaults = sw::Defaults::standard();
        defaults.setInteger(mediaType, kMediaType);
        defaults.synchronizeInBackground();
    }

    PrintStartChoice choice;
    choice.paperFormat =
        CAEnvironment::paperFormatWithDesignElementType(type, paperID, otherIDs, preferred, mediaType);
    if (choice.paperFormat) {
        // The id comes from the format found, which need not be the one asked for; without a
        // format it stays empty.
        choice.paperID = choice.paperFormat->idString();
        if (choice.paperFormat->manufacturer() == QLatin1String("Primera (CD Tray)"))
            document.setPrintInfoPaperSize(CCDPaperFormat::paperSizeForPaperFormat(*choice.paperFormat));
    }
    return choice;
}
