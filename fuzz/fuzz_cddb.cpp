// CDDB replies: any bytes decode, and what the parsers accept is only what may
// enter a read request (a lower-case category, eight hexadecimal digits) and
// track numbers a disc can have.
#include "import/CddbReply.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const QString text = sw::CddbReply::decode(bytes);
    const QVariantMap disc{{"CD ID", "06025803"},
                           {"CD Tracks", QVariantList{QVariantMap{{"Track Length", "3:20"}},
                                                      QVariantMap{{"Track Length", "1:00"}}}}};
    if (const std::optional<sw::CddbReply::Match> match = sw::CddbReply::parseQuery(text)) {
        if (!sw::CddbReply::isCategory(match->category) || !sw::CddbReply::isDiscId(match->discId))
            std::abort();
        const QVariantMap matched = sw::CddbReply::withMatch(disc, *match);
        if (matched.value("CD ID").toString() != match->discId)
            std::abort();
    }
    if (const std::optional<sw::CddbReply::ReadData> read = sw::CddbReply::parseRead(text)) {
        for (auto it = read->titles.cbegin(); it != read->titles.cend(); ++it)
            if (it.key() < 0 || it.key() > 99)
                std::abort();
        const QVariantMap titled = sw::CddbReply::withReadData(disc, *read);
        if (titled.value("CD Tracks").toList().size() > 2)
            std::abort();
    }
    return 0;
}
