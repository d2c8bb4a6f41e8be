// Document archive readers on arbitrary property lists: every typed form is
// tried on every key of every record reached through records and lists, and
// what was read is written back into a storing archive and out as XML.
#include "FuzzPlist.h"
#include "foundation/CDDArchive.h"
#include "platform/PropertyList.h"

#include <QByteArray>
#include <QtGlobal>
#include <cstddef>
#include <cstdint>

namespace {

// Walks one record in two forms side by side: the map supplies the keys, while the loading archive
// over the same record does the typed reads, and most values read go to a storing archive under
// the same key. Nested records and list elements recurse with their own map, archive and fresh
// output, so the depth follows the nesting of the input. The entry point attaches the parsed list,
// runs the walk and serialises the result.
void readRecord(const CDDArchive& archive, const QVariantMap& dictionary, const CDDArchive& out)
{
    // Both start from defaults, so the writes below have defined values even if the reads leave
    // them untouched.
    int classID = 0;
    documentType type = kDocumentLabel;
    archive.GetClassID(&classID);
    archive.GetDocumentType(&type);
    out.SetClassID(classID);
    out.SetDocumentType(type);
    for (auto it = dictionary.begin(); it != dictionary.end(); ++it) {
        // k points into this buffer, so key must live until the end of the pass.
        const QByteArray key = it.key().toLatin1();
        const char* k = key.constData();
        double d = 0;
        float f = 0;
        int i = 0;
        long l = 0;
        bool b = false;
        CDDString s;
        CDDPen pen;
        CDDColor color;
        double x = 0, y = 0, w = 0, h = 0;
        if (archive.GetData(k, &d))
            out.SetData(k, d);
        if (archive.GetData(k, &f))
            out.SetData(k, f);
        if (archive.GetData(k, &i))
            out.SetData(k, i);
        if (archive.GetData(k, &l))
            out.SetData(k, l);
        if (archive.GetData(k, &b))
            out.SetData(k, b);
        if (archive.GetData(k, s))
            out.SetData(k, s);
        if (archive.GetData(k, pen))
            out.SetData(k, pen);
        archive.GetData(k, color);
        if (archive.GetRectData(k, &x, &y, &w, &h))
            out.SetRectData(k, x, y, w, h);
        CDDArchive child(false);
        // Plain values stop here; only what opens as a nested archive goes on.
        if (!archive.GetData(k, child))
            continue;
        CDDArchive written(true);
        if (child.hasDictionary())
            readRecord(child, it.value().toMap(), written);
        // A value that is no list gives an empty one, and value(n) past the end gives an empty
        // map, so a larger arrayCount() cannot index out of range.
        const QVariantList elements = it.value().toList();
        written.BeginArrayData();
        for (int n = 0; n < child.arrayCount(); ++n) {
            CDDArchive element = child.objectAtIndexInArray(n);
            CDDArchive elementOut(true);
            if (element.hasDictionary())
                readRecord(element, elements.value(n).toMap(), elementOut);
            written.SetData(k, elementOut);
        }
        written.EndArrayData(k);
        out.SetData(k, written);
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto dictionary = fuzzsupport::plistDictionary(data, size);
    if (!dictionary)
        return 0;
    CDDArchive reader(false, kPackageType);
    reader.Attach(*dictionary);
    CDDArchive writer(true, kPackageType);
    readRecord(reader, *dictionary, writer);
    (void)sw::PropertyList::writeXml(writer.Dettach());
    return 0;
}
