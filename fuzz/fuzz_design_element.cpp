// Documents' design-element lists read from arbitrary property lists: every
// element read is given its values, its card outlines and fold lines are
// computed, and the list is written back, as a document does on open and save.
#include "FuzzPlist.h"
#include "LibraryCaches.h"
#include "foundation/CDDArchive.h"
#include "kernel/document/CFTCDDocument.h"
#include "kernel/document/CFTCDDocumentController.h"
#include "platform/PropertyList.h"

#include <QtGlobal>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    sw::fuzz::startOffscreenApplication(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto dictionary = fuzzsupport::plistDictionary(data, size);
    if (!dictionary)
        return 0;
    CDDArchive reader(false);
    reader.Attach(*dictionary);
    CFTCDDocumentController controller;
    controller.Serialize(reader);
    for (CFTACoreDoc* element : controller.elements()) {
        auto* disc = static_cast<CFTCDDocument*>(element);
        (void)disc->GetIntersectPathForRect(QRectF(0, 0, 50, 50), 1, 2, 25, 25, 30, nullptr, kWrapAny);
        float snaps[CFTCDDocument::kMaxSnapValues];
        disc->getXSnapArrayTo(snaps);
        disc->getYSnapArrayTo(snaps);
        disc->updateComponentsToNewDocSize(100, 200);
    }
    CDDArchive writer(true);
    controller.Serialize(writer);
    (void)sw::PropertyList::writeXml(writer.Dettach());
    return 0;
}
