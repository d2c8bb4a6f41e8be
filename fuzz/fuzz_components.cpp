// Components read from arbitrary property lists through the class-id factory:
// each one is then outlined, picked, drawn into a small bitmap and written
// back, as a document's components are after loading.
#include "FuzzPlist.h"
#include "LibraryCaches.h"
#include "foundation/CDDArchive.h"
#include "foundation/CDDDrawer.h"
#include "kernel/components/CFTComponent.h"
#include "platform/PropertyList.h"

#include <QImage>
#include <QPainter>
#include <QtGlobal>

#include <cstddef>
#include <cstdint>
#include <memory>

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
    std::unique_ptr<CFTComponent> component(CFTComponent::SerializeFromArchive(reader, nullptr, nullptr));
    if (!component)
        return 0;
    // Sizes from the document are whatever it says: keep the bitmap small.
    QImage image(64, 64, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setClipRect(image.rect());
    CDDDrawer drawer(false, &painter);
    (void)component->GetPath(&drawer);
    bool selected = true;
    actionType action = kActionBody;
    component->PickMe(10, 10, selected, 3, action, 0);
    component->isIntersectRect(0, 0, 20, 20);
    component->Draw(&drawer, false, nullptr, false, false);
    painter.end();
    CDDArchive writer(true);
    component->Serialize(writer, nullptr);
    (void)sw::PropertyList::writeXml(writer.Dettach());
    return 0;
}
