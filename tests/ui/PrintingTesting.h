#pragma once
// Documents, sheets and PDF read-back for the print sheet's tests.

#include "PdfReadBack.h"
#include "document/CCDDocument.h"
#include "foundation/CCDMainPropertiesController.h"
#include "foundation/CDDPicture.h"
#include "kernel/catalogues/CCDDesignElementFormat.h"
#include "kernel/catalogues/CCDPaperFormats.h"
#include "kernel/components/CFTAText.h"
#include "kernel/components/CFTDefComponentText.h"
#include "kernel/components/CFTFilledBasicShape.h"
#include "kernel/components/CFTPicture.h"
#include "kernel/document/CFTCDDocument.h"
#include "kernel/document/CFTCDDocumentController.h"
#include "platform/Defaults.h"
#include "platform/picture/Image.h"
#include "printing/RecentPaperFormats.h"
#include "printing/ui/CCDPrintingAlertController.h"
#include "printing/ui/CCDPrintingView.h"

#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <memory>

namespace printingtest {

// A blue picture from outside laid on `element` over `rect`, read beside the window; its bytes are this
// run's own, so no answer kept by an earlier run covers it.
inline void addFreshBluePicture(CFTCDDocument* element, const QRectF& rect)
{
    const quint32 bits = QRandomGenerator::global()->bounded(4096u);
    const QByteArray svg = QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"100\" "
                                          "height=\"100\"><rect width=\"100\" height=\"100\" "
                                          "fill=\"#%1%2ff\"/></svg>")
                               .arg(bits % 64, 2, 16, QLatin1Char('0'))
                               .arg(bits / 64, 2, 16, QLatin1Char('0'))
                               .toUtf8();
    auto* component = new CFTPicture(CDDPicture(sw::Image::fromDataSoon(svg)));
    component->SetOrigin(rect.x(), rect.y());
    component->SetSize(rect.width(), rect.height());
    element->AddObject(component, 0, false);
}

// The stored values and shared lists a first print sheet sees.
inline void startAsFirstSheet()
{
    for (const char* key : {"FTCustomBleeds", "FTCustomDPI", "FTShowPrintingDialogAtStartUp",
                            "FTMeasurementUnits", "PapperSelectionRecentList", "FTVectorPrinting",
                            "FTCustomPaperFormats", "FTMediaType", "DottedMark", "CutLines"})
        sw::Defaults::standard().setObject(QVariant(), QString::fromLatin1(key));
    CCDPaperFormats::resetShared();
    RecentPaperFormats::resetShared();
    CCDPrintingAlertController::resetShared();
    CCDMainPropertiesController::resetShared();
}

// An element of the type and size with nothing on it.
inline std::unique_ptr<CFTCDDocument> blankElement(int type, const QSizeF& size)
{
    auto made = std::make_unique<CFTCDDocument>();
    const auto format = CCDDesignElementFormat::designElementFormat(type, QString());
    CCDDocument::setDesignElementFormat(format.get(), made.get(), QString());
    made->setDocumentType(documentType(type));
    made->setSize(size.width(), size.height());
    return made;
}

// An element of the type and size, filled with one colour well past its edges.
inline std::unique_ptr<CFTCDDocument> element(int type, const QSizeF& size, const QColor& colour = Qt::red)
{
    auto made = blankElement(type, size);
    auto* shape = new CFTFilledBasicShape(-40, -40, size.width() + 80, size.height() + 80, nullptr);
    shape->SetFilled(true);
    const CDDColor fill(colour.redF(), colour.greenF(), colour.blueF(), 1);
    shape->SetFillColor(&fill);
    made->AddObject(shape, 0, false);
    return made;
}

// A line of text on the element.
inline void addText(CFTCDDocument* element, const QString& text, const QRectF& frame)
{
    CFTDefComponentText style;
    style.Init();
    auto* component = new CFTAText(frame.x(), frame.y(), frame.width(), frame.height(), &style);
    component->SetString(CDDString(text));
    element->AddObject(component, 0, false);
}

// Red pixels (an element filled red, a red picture) of a page or an image read back.
inline int redPixels(const QImage& image)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor colour = image.pixelColor(x, y);
            count += colour.red() > 200 && colour.green() < 60 && colour.blue() < 60;
        }
    return count;
}

struct ElementSpec
{
    int type;
    QSizeF size;
};

inline std::unique_ptr<CCDDocument> document(const QList<ElementSpec>& specs)
{
    auto list = std::make_unique<CFTCDDocumentController>();
    for (const ElementSpec& spec : specs)
        list->AddDocument(element(spec.type, spec.size).release());
    return CCDDocument::withList(std::move(list));
}

class StubSheet : public CCDPrintingView::Sheet
{
public:
    bool isCustomBleeds() const override { return custom; }
    double bleedsSize() const override { return bleed; }
    bool isLightScribeMediaSelected() const override { return media == 2; }
    bool isLabelFlashMediaSelected() const override { return media == 3; }
    QRectF lightScribeImageRect() const override { return QRectF(); }
    QRectF labelFlashImageRect() const override { return QRectF(); }

    bool custom = false;
    double bleed = 0;
    int media = 0;
};

inline QString run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(60000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

// pdfinfo's page size in points.
inline QSizeF pdfPageSize(const QString& pdf)
{
    const QRegularExpressionMatch match =
        QRegularExpression(QStringLiteral("Page size:\\s+([0-9.]+) x ([0-9.]+) pts"))
            .match(run("pdfinfo", {pdf}));
    return match.hasMatch() ? QSizeF(match.captured(1).toDouble(), match.captured(2).toDouble()) : QSizeF();
}

// pdfimages -list: the x resolutions of the embedded images.
inline QList<int> pdfImageResolutions(const QString& pdf)
{
    QFile file(pdf);
    return file.open(QIODevice::ReadOnly) ? PdfReadBack(file.readAll()).imageResolutions() : QList<int>();
}

// The page rasterised by pdftoppm at dpi.
inline QImage rasterize(const QString& pdf, int dpi, const QString& folder)
{
    const QString base = folder + QStringLiteral("/page");
    run("pdftoppm", {"-r", QString::number(dpi), "-png", "-singlefile", pdf, base});
    return QImage(base + QStringLiteral(".png"));
}

} // namespace printingtest
