// Text components read from arbitrary property lists through the component
// factory, as a document's lists are: frames with nested "Linked Text",
// address panels with their "Components", fields and circle texts. What is
// read is driven through a value series and written back.
#include "foundation/CDDArchive.h"
#include "kernel/components/CFTComponent.h"
#include "platform/PropertyList.h"

#include "LibraryCaches.h"

#include <QByteArray>
#include <QtGlobal>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    sw::fuzz::startOffscreenApplication(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::optional<QVariant> tree =
        sw::PropertyList::read(QByteArrayView(reinterpret_cast<const char*>(data), qsizetype(size)));
    if (!tree)
        return 0;
    QVariantList records = tree->toList();
    if (records.isEmpty())
        records << tree->toMap();
    std::vector<CFTComponent*> list;
    for (const QVariant& record : records) {
        CDDArchive archive(false);
        archive.Attach(record.toMap());
        CFTComponent::SerializeFromArchive(archive, &list, nullptr);
    }
    for (CFTComponent* c : list) {
        // No file field may read a file named by the input: the series stays
        // on a component whose data file is absent.
        if (c->getClassID() != ComponentClass::kFileField) {
            c->Reset();
            c->SetValue(3);
            c->Clear();
        }
        CDDArchive out(true);
        c->Serialize(out, nullptr);
        delete c;
    }
    return 0;
}
