// The clip-art readers of outside input on arbitrary bytes: the image-search
// result page, the "Clipart" catalogue and a category index.
#include "catalogues/CCArtElement.h"
#include "catalogues/CCCategoryIndex.h"
#include "catalogues/CCImageSearchPage.h"

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>
#include <QtGlobal>
#include <cstddef>
#include <cstdint>

// Feeds the same bytes to three parsers in turn: two take them from memory, while the category
// index is looked up by folder and name, so the input is first written to disk.
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // No copy is made, so bytes must not outlive data.
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    for (const sw::CCImageSearchResult& result : sw::CCImageSearchPage::parse(bytes))
        (void)result.thumbnail.size();
    for (const sw::CCArtElement& element : sw::CCArtElement::parseCatalogue(bytes))
        (void)element.words.size();
    // One folder serves the whole run; each input replaces the last.
    static QTemporaryDir dir;
    QFile file(dir.filePath(QStringLiteral("input.idx")));
    if (file.open(QIODevice::WriteOnly)) {
        file.write(bytes);
        // Closing flushes the buffered bytes before the reader opens the file.
        file.close();
        (void)sw::CCCategoryIndex::readCategory(dir.path(), QStringLiteral("input"));
    }
    return 0;
}
