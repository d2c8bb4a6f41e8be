// Both catalogue readers on arbitrary bytes, and the outlines of whatever they
// read: element tree, lengths with units, fold lines, label positions.
#include "kernel/catalogues/CCDDesignElementFormat.h"
#include "kernel/catalogues/CCDLabelFormat.h"
#include "kernel/catalogues/CCDPaperFormats.h"

#include <QByteArray>
#include <QPainterPath>
#include <QRectF>
#include <QtGlobal>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // The readers log every unknown field; keep the fuzzer's output readable.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    for (const CCDDesignElementFormat& format : CCDDesignElementFormat::parseDesignElementFormats(bytes)) {
        const CCDLabelFormat label = CCDLabelFormat::labelFormatWithDesignElementFormat(format, false);
        const QRectF rect(0, 0, format.getWidth(), format.getHeight());
        (void)CCDDesignElementFormat::designSurfacePathForRect(rect, &format, &label, 1.0, 0.0)
            .boundingRect();
        (void)CCDDesignElementFormat::designSurfacePathForRect(rect, &format, &label, 0.5, 3.0)
            .boundingRect();
    }
    for (const auto& paper : CCDPaperFormats::parsePaperFormats(bytes)) {
        for (const auto& label : paper->labelArray()) {
            const QRectF rect(label->x(), label->y(), label->width(), label->height());
            (void)CCDDesignElementFormat::designSurfacePathForRect(rect, nullptr, label.get(), 1.0, 0.0)
                .boundingRect();
        }
    }
    return 0;
}
