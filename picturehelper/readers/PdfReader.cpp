// The PDF reader module: the first page of a PDF document read and drawn by
// poppler, behind the reader modules' table (platform/picture/ReaderModule.h),
// loaded by the picture helper the first time it reads a PDF picture: poppler
// and the thirty libraries it brings cost a process a third of its start-up.
#include "platform/picture/ReaderModule.h"

#include <QPainter>
#include <QVariant>
#include <poppler-qt6.h>

#include <algorithm>
#include <cmath>
#include <ctime>
#include <memory>

namespace sw::ReaderModule {

struct Document
{
    std::unique_ptr<Poppler::Document> document;
    std::unique_ptr<Poppler::Page> page;
    QSizeF size;
};

} // namespace sw::ReaderModule

namespace {

using Page = sw::ReaderModule::Document;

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

// Poppler's painter output draws a glyph of a font it could not find through a
// font it never made (a font resource that is an empty dictionary ended the
// process): a page with such a font is drawn as pixels only.
bool everyFontFound(Page* page)
{
    const std::unique_ptr<Poppler::FontIterator> pages = page->document->newFontIterator(0);
    if (!pages || !pages->hasNext())
        return true;
    const QList<Poppler::FontInfo> fonts = pages->next();
    return std::none_of(fonts.cbegin(), fonts.cend(), [](const Poppler::FontInfo& font) {
        return font.type() == Poppler::FontInfo::unknown || (!font.isEmbedded() && font.file().isEmpty());
    });
}

bool record(Page* page, QPainter& painter)
{
    if (!everyFontFound(page))
        return false;
    page->document->setRenderBackend(Poppler::Document::QPainterBackend);
    return page->page->renderToPainter(&painter, 72.0, 72.0);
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
    sw::ReaderModule::Spent* spent = nullptr;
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

// The page at the resolution that stretches it over the pixels, clipped to them.
QImage rasterize(Page* page, const QSize& pixels, const sw::ReaderModule::Allowance& allowance,
                 sw::ReaderModule::Spent* spent)
{
    sw::ReaderModule::Spent own;
    Watch watch{.until = threadSeconds() + allowance.cpuSeconds, .spent = spent ? spent : &own};
    page->document->setRenderBackend(Poppler::Document::SplashBackend);
    QImage image = page->page->renderToImage(72.0 * pixels.width() / page->size.width(),
                                             72.0 * pixels.height() / page->size.height(), 0, 0,
                                             pixels.width(), pixels.height(), Poppler::Page::Rotate0, nullptr,
                                             nullptr, &shouldStop, QVariant::fromValue(quintptr(&watch)));
    // A stop between the last check and the end still counts.
    if (threadSeconds() > watch.until)
        watch.spent->stopped = true;
    if (watch.spent->stopped || image.isNull())
        return {};
    if (image.size() != pixels)
        image = image.copy(0, 0, pixels.width(), pixels.height());
    return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

void setMessageHandler(void (*handler)(const QString&))
{
    g_handler = handler;
}

const sw::ReaderModule::Functions kFunctions{
    .version = sw::ReaderModule::kVersion,
    .open = &open,
    .close = &close,
    .size = &size,
    .rasterize = &rasterize,
    .record = &record,
    .pdf = nullptr,
    .setMessageHandler = &setMessageHandler,
};

} // namespace

// Of the type Module calls it through: a call through another is undefined.
extern "C" __attribute__((visibility("default"))) const void* sw_module_table()
{
    return &kFunctions;
}
