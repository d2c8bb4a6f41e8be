// The PDF reader module: poppler behind the table platform/PdfReaderModule.h
// declares, loaded by the platform the first time a PDF is read.
#include "platform/PdfReaderModule.h"

#include <QPainter>
#include <QVariant>
#include <poppler-qt6.h>

#include <cmath>
#include <ctime>
#include <memory>

namespace sw::pdfreader {

struct Page
{
    std::unique_ptr<Poppler::Document> document;
    std::unique_ptr<Poppler::Page> page;
    QSizeF size;
};

} // namespace sw::pdfreader

namespace {

using sw::pdfreader::Page;

void (*g_handler)(const QString&) = nullptr;

void popplerMessage(const QString& message, const QVariant&)
{
    if (g_handler)
        g_handler(message);
}

Page* open(const QByteArray& data, QString* error)
{
    static const bool routed = (Poppler::setDebugErrorFunction(&popplerMessage, QVariant()), true);
    (void)routed;
    auto fail = [error](const char* reason) -> Page* {
        if (error)
            *error = QString::fromLatin1(reason);
        return nullptr;
    };
    auto result = std::make_unique<Page>();
    result->document = Poppler::Document::loadFromData(data);
    if (!result->document)
        return fail("the PDF picture cannot be read");
    if (result->document->isLocked())
        return fail("the PDF picture is protected by a password");
    if (result->document->numPages() < 1)
        return fail("the PDF picture has no page");
    result->page = result->document->page(0);
    if (!result->page)
        return fail("the PDF picture cannot be read");
    const QSizeF size = result->page->pageSizeF();
    if (!(size.width() > 0 && size.height() > 0 && std::isfinite(size.width()) &&
          std::isfinite(size.height())))
        return fail("the PDF picture has an empty page");
    result->size = size;
    Poppler::Document& document = *result->document;
    document.setRenderHint(Poppler::Document::Antialiasing);
    document.setRenderHint(Poppler::Document::TextAntialiasing);
    // Without this hint the bitmap renderer composes the page on the paper's colour
    // taken as opaque: a transparent page (a shape, a clip-art drawing) came out on black.
    document.setRenderHint(Poppler::Document::IgnorePaperColor);
    document.setPaperColor(Qt::transparent);
    return result.release();
}

void close(Page* page)
{
    delete page;
}

QSizeF size(const Page* page)
{
    return page->size;
}

void record(Page* page, QPainter& painter)
{
    page->document->setRenderBackend(Poppler::Document::QPainterBackend);
    page->page->renderToPainter(&painter, 72.0, 72.0);
}

double threadSeconds()
{
    timespec now = {};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + now.tv_nsec / 1e9;
}

struct Watch
{
    double until = 0;
    sw::pdfreader::Spent* spent = nullptr;
};

// Poppler asks between operators; the watch travels as the payload's address.
bool shouldStop(const QVariant& payload)
{
    auto* watch = reinterpret_cast<Watch*>(payload.value<quintptr>());
    ++watch->spent->checks;
    if (threadSeconds() > watch->until)
        watch->spent->stopped = true;
    return watch->spent->stopped;
}

QImage rasterize(Page* page, double xres, double yres, int width, int height,
                 const sw::pdfreader::Allowance& allowance, sw::pdfreader::Spent* spent)
{
    sw::pdfreader::Spent own;
    Watch watch{.until = threadSeconds() + allowance.cpuSeconds, .spent = spent ? spent : &own};
    page->document->setRenderBackend(Poppler::Document::SplashBackend);
    QImage image = page->page->renderToImage(xres, yres, 0, 0, width, height, Poppler::Page::Rotate0, nullptr,
                                             nullptr, &shouldStop, QVariant::fromValue(quintptr(&watch)));
    // A stop between the last check and the end still counts.
    if (threadSeconds() > watch.until)
        watch.spent->stopped = true;
    return watch.spent->stopped ? QImage() : image;
}

void setMessageHandler(void (*handler)(const QString&))
{
    g_handler = handler;
}

const sw::pdfreader::Functions kFunctions{
    .version = sw::pdfreader::kVersion,
    .open = &open,
    .close = &close,
    .size = &size,
    .record = &record,
    .rasterize = &rasterize,
    .setMessageHandler = &setMessageHandler,
};

} // namespace

// Of the type ReaderModule calls it through: a call through another is undefined.
extern "C" __attribute__((visibility("default"))) const void* sw_pdfreader_functions()
{
    return &kFunctions;
}
